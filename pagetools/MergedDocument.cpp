/*
 * Merging concatenates the pages of several PDF files into one new in-memory document. Each URL is
 * opened in turn, and files that are unreadable or locked are skipped, with a line added to unread
 * saying why. The pages of every readable file are appended to the end of the result, in order.
 */
#include "pagetools/MergedDocument.h"

#include "platform/pdf/PDFDocument.h"

std::shared_ptr<PDFDocument> mergedDocument(const QList<QUrl>& fileURLs) {
    QStringList unread;
    // The reasons are collected and then dropped by this overload.
    return mergedDocument(fileURLs, unread);
}

std::shared_ptr<PDFDocument> mergedDocument(const QList<QUrl>& fileURLs, QStringList& unread) {
    auto result = std::make_shared<PDFDocument>();
    for (const QUrl& url : fileURLs) {
        PDFError error;
        const std::shared_ptr<PDFDocument> source = PDFDocument::fromURL(url, error);
        // A locked file opens but gives no readable pages, so it is reported as locked rather than
        // with the open error.
        if (!source || source->isLocked()) {
            unread << (source ? QStringLiteral("%1: the PDF is locked").arg(url.toLocalFile())
                              : error.localizedDescription);
            continue;
        }
        for (int index = 0; index < source->pageCount(); ++index) {
            if (const std::shared_ptr<PDFPage> page = source->pageAtIndex(index)) {
                // Inserting at the current page count appends, which keeps each file's page order
                // and the order of the files. A page index that yields no page is skipped without
                // a note.
                result->insertPage(*page, result->pageCount());
            }
        }
    }
    return result;
}
