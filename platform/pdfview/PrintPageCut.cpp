/*
 * Turns a print request into one new PDF document made of the chosen pages. chosenPages opens each
 * item in turn, numbers the pages of the items that open through all items from 1, and keeps the
 * page handles the request chose. documentOf then inserts those handles, in order, into an empty
 * document. withCopies repeats the handles before that step. Along the way, reason collects one
 * line per problem.
 */
#include "platform/pdfview/PrintPageCut.h"

#include <QList>

#include "platform/pdf/PDFDocument.h"

namespace {

// Adds a line to reason.
void addReason(QString& reason, const QString& line) {
    // Empty lines are dropped, so a failure without a description adds nothing; each later line
    // goes below the earlier ones.
    if (line.isEmpty()) return;
    if (!reason.isEmpty()) reason += QLatin1Char('\n');
    reason += line;
}

// The pages the request chose, each as its document's page, in print order.
QList<std::shared_ptr<PDFPage>> chosenPages(const PrintRequest& request, QString& reason) {
    QList<std::shared_ptr<PDFPage>> pages;
    int number = 0;
    for (const QUrl& url : request.items) {
        PDFError error;
        const auto document = PDFDocument::fromURL(url, error);
        // A skipped item takes no page numbers, since the counter only grows inside the page loop
        // below.
        if (!document || document->isLocked()) {
            addReason(reason, document ? QStringLiteral("%1: the PDF is locked").arg(url.toLocalFile())
                                       : error.localizedDescription);
            continue;
        }
        for (int i = 0; i < document->pageCount(); ++i) {
            ++number;
            // Example: with items of 3 and 2 pages and pages 3-4 chosen, the first item's third
            // page and the second item's first page are kept.
            if (!request.pages.isEmpty() && !request.pages.contains(number)) continue;
            // A page handle keeps its document alive.
            if (auto page = document->pageAtIndex(i)) pages << page;
        }
    }
    return pages;
}

std::shared_ptr<PDFDocument> documentOf(const QList<std::shared_ptr<PDFPage>>& pages, QString& reason) {
    if (pages.isEmpty()) return nullptr;
    auto cut = std::make_shared<PDFDocument>();
    for (const auto& page : pages) cut->insertPage(*page, cut->pageCount());
    // A short count means an insertion failed; the whole cut is then dropped instead of being
    // printed with pages missing.
    if (cut->pageCount() == pages.size()) return cut;
    addReason(reason, cut->lastError().localizedDescription);
    return nullptr;
}

}  // namespace

std::shared_ptr<PDFDocument> PrintPageCut::make(const PrintRequest& request) {
    QString reason;
    return make(request, reason);
}

std::shared_ptr<PDFDocument> PrintPageCut::withCopies(const PrintRequest& request) {
    QString reason;
    return withCopies(request, reason);
}

std::shared_ptr<PDFDocument> PrintPageCut::make(const PrintRequest& request, QString& reason) {
    return documentOf(chosenPages(request, reason), reason);
}

std::shared_ptr<PDFDocument> PrintPageCut::withCopies(const PrintRequest& request, QString& reason) {
    const QList<std::shared_ptr<PDFPage>> once = chosenPages(request, reason);
    // Zero or negative copies count as one.
    const int copies = std::max(1, request.copies);
    QList<std::shared_ptr<PDFPage>> pages;
    // With 2 copies of pages a and b, collated gives a b a b; otherwise it gives a a b b.
    if (request.collate) {
        for (int copy = 0; copy < copies; ++copy) pages << once;
    } else {
        for (const auto& page : once)
            for (int copy = 0; copy < copies; ++copy) pages << page;
    }
    return documentOf(pages, reason);
}
