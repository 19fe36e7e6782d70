/*
 * Builds a new PDFDocument by copying each chosen page from a copy of its source opened through
 * PageSourceCopies. It stops at the first page that cannot be read, then saves the result under a
 * free name in the root folder. The returned struct carries the destination and any error text.
 */
#include "pagetools/PagesDocument.h"

#include "documents/LocalFileManager.h"
#include "platform/foundation/FileError.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFPage.h"

PagesDocumentWrite writePagesDocument(const QList<PageImage>& pages, const LocalFileManager& fileManager,
                                      const QString& fileName) {
    PagesDocumentWrite result;
    PDFDocument document;
    PageSourceCopies sources;
    for (const PageImage& page : pages) {
        const std::shared_ptr<PDFDocument> source = sources.documentOf(page);
        const std::shared_ptr<PDFPage> sourcePage = source ? source->pageAtIndex(page.pageIndex()) : nullptr;
        if (!sourcePage) {
            result.errorDescription = QStringLiteral("Page %1 of the PDF could not be read.").arg(page.pageIndex() + 1);
            // The open error is added only when the whole source failed to open, not when the page
            // index alone was missing.
            if (!source) result.errorDescription += QLatin1Char(' ') + sources.openError().localizedDescription;
            return result;
        }
        // Inserting at pageCount() appends, which keeps the list order.
        document.insertPage(*sourcePage, document.pageCount());
    }
    // This catches an empty page list as well as any insert that silently added no page.
    if (document.pageCount() == 0 || document.pageCount() != pages.size()) {
        result.errorDescription =
            (QStringLiteral("The pages could not be put together. ") + document.lastError().localizedDescription)
                .trimmed();
        return result;
    }
    // The destination is filled in even when the save below fails.
    result.destination = fileManager.freeDestination(fileManager.rootFolderURL(), fileName);
    try {
        document.saveToURL(result.destination);
    } catch (const FileError& error) {
        result.errorDescription = error.localizedDescription();
    }
    return result;
}
