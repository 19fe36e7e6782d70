#pragma once

#include <QPageRanges>
#include <QString>
#include <memory>

#include "platform/pdfview/PrintRequest.h"

class PDFDocument;

// The pages a print request asks for, as a new PDF document made of the items' own page
// objects (text, fonts and pictures kept as they are, nothing redrawn).
//
// Any thread; every item is opened afresh here. Items that do not open, are locked or have no
// pages are skipped and do not count in the page numbers.
class PrintPageCut {
public:
    // The chosen pages in order, once. Null when not a single page was chosen or could be copied.
    static std::shared_ptr<PDFDocument> make(const PrintRequest& request);

    // The chosen pages repeated copies times: the whole range again and again when collate is
    // set, otherwise each page copies times before the next. For destinations that cannot make
    // copies themselves, such as a PDF file. Null as make().
    static std::shared_ptr<PDFDocument> withCopies(const PrintRequest& request);

    // The two above, filling in why items were skipped or pages could not be copied (one line
    // each); left empty when everything opened.
    static std::shared_ptr<PDFDocument> make(const PrintRequest& request, QString& reason);
    static std::shared_ptr<PDFDocument> withCopies(const PrintRequest& request, QString& reason);
};
