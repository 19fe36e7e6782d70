#include "pagetools/MergedDocument.h"

#include "platform/pdf/PDFDocument.h"

std::shared_ptr<PDFDocument> mergedDocument(const QList<QUrl>& fileURLs) {
    auto result = std::make_shared<PDFDocument>();
    for (const QUrl& url : fileURLs) {
        const std::shared_ptr<PDFDocument> source = PDFDocument::fromURL(url);
        if (!source) continue;
        for (int index = 0; index < source->pageCount(); ++index) {
            if (const std::shared_ptr<PDFPage> page = source->pageAtIndex(index)) {
                result->insertPage(*page, result->pageCount());
            }
        }
    }
    return result;
}
