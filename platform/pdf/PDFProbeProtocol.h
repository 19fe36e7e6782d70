#pragma once

#include <QByteArray>
#include <QSize>
#include <memory>

#include "platform/pdf/PDFFileProbe.h"

class PDFDocument;

// What passes between the app and its helper process `tavrick-pdf-probe`. Internal to the PDF
// layer.
//
// The helper is run as
// `tavrick-pdf-probe [--thumbnail W H] [--cpu-seconds N] [--password-on-stdin] (PATH | -)`.
// With --password-on-stdin its standard input starts with the password's length in bytes, a line
// feed and the password (UTF-8), and it unlocks the document with it; with "-" it reads the
// file's bytes from its standard input (after the password). It answers on its standard output with
// one line "tavrick-pdf-probe STATUS PAGES PNGBYTES" followed by that many bytes of a PNG
// thumbnail.
namespace PDFProbeProtocol {

// What a list shows of an opened document (null: unreadable): page count and, when the size is
// not empty, the first page's thumbnail (crop box, centred on white). Also loads the document
// into the renderer, so the helper vouches for drawing too.
PDFFileSummary summarize(const std::shared_ptr<PDFDocument>& document, const QSize& thumbnailSize);

QByteArray encode(const PDFFileSummary& summary);
// Unreadable for anything that is not a whole answer; a thumbnail larger than asked is dropped.
PDFFileSummary decode(const QByteArray& answer, const QSize& thumbnailSize);

}  // namespace PDFProbeProtocol
