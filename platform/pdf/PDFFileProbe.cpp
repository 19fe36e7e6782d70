#include "platform/pdf/PDFFileProbe.h"

#include "platform/pdf/PDFDocument.h"

PDFFileSummary probePDFFile(const QString& path, const QSize& thumbnailSize) {
    PDFFileSummary summary;
    const auto document = PDFDocument::fromPath(path);
    if (!document) return summary;
    if (document->isLocked()) {
        summary.status = PDFFileSummary::Status::needsPassword;
        return summary;
    }
    summary.status = PDFFileSummary::Status::readable;
    summary.pageCount = document->pageCount();
    if (!thumbnailSize.isEmpty()) {
        if (const auto page = document->pageAtIndex(0)) {
            summary.thumbnail = page->thumbnailOfSize(QSizeF(thumbnailSize), PDFDisplayBox::cropBox);
        }
    }
    return summary;
}
