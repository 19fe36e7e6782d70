#include "platform/pdfview/PrintPageCut.h"

#include <QList>

#include "platform/pdf/PDFDocument.h"

namespace {

// The pages the request chose, each as its document's page, in print order.
QList<std::shared_ptr<PDFPage>> chosenPages(const PrintRequest& request) {
    QList<std::shared_ptr<PDFPage>> pages;
    int number = 0;
    for (const QUrl& url : request.items) {
        const auto document = PDFDocument::fromURL(url);
        if (!document || document->isLocked()) continue;
        for (int i = 0; i < document->pageCount(); ++i) {
            ++number;
            if (!request.pages.isEmpty() && !request.pages.contains(number)) continue;
            // A page handle keeps its document alive.
            if (auto page = document->pageAtIndex(i)) pages << page;
        }
    }
    return pages;
}

std::shared_ptr<PDFDocument> documentOf(const QList<std::shared_ptr<PDFPage>>& pages) {
    if (pages.isEmpty()) return nullptr;
    auto cut = std::make_shared<PDFDocument>();
    for (const auto& page : pages) cut->insertPage(*page, cut->pageCount());
    return cut->pageCount() == pages.size() ? cut : nullptr;
}

}  // namespace

std::shared_ptr<PDFDocument> PrintPageCut::make(const PrintRequest& request) {
    return documentOf(chosenPages(request));
}

std::shared_ptr<PDFDocument> PrintPageCut::withCopies(const PrintRequest& request) {
    const QList<std::shared_ptr<PDFPage>> once = chosenPages(request);
    const int copies = std::max(1, request.copies);
    QList<std::shared_ptr<PDFPage>> pages;
    if (request.collate) {
        for (int copy = 0; copy < copies; ++copy) pages << once;
    } else {
        for (const auto& page : once)
            for (int copy = 0; copy < copies; ++copy) pages << page;
    }
    return documentOf(pages);
}
