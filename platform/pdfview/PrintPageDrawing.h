#pragma once

#include "platform/pdfview/PrintRequest.h"

class QPrinter;

// Draws the pages a request chose into printer, each fitted and centred in the printable area,
// repeated for copies when the printer cannot make copies itself. This is the way out for a
// destination that takes no PDF: the pages become pictures, so it is slow and makes big jobs.
//
// Any one thread at a time (QPainter on a QPrinter works off the main thread); the printer must
// not be used elsewhere meanwhile. False when nothing could be drawn; reason then says why, when
// the documents or the printer gave a reason.
bool drawPrintPages(QPrinter* printer, const PrintRequest& request);
bool drawPrintPages(QPrinter* printer, const PrintRequest& request, QString& reason);
