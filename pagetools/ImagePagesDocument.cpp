/*
 * Renders each page picture at pageImageScale into a new image-backed PDF page, appended in order,
 * then writes the document under a free name in the root folder. The result carries the chosen
 * destination in every case, and errorDescription is set only on failure.
 */
#include "pagetools/ImagePagesDocument.h"

#include "documents/LocalFileManager.h"
#include "platform/foundation/URL.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFPage.h"

ImagePagesWrite writeImagePagesDocument(const QList<PageImage>& pages, const LocalFileManager& fileManager,
                                        const QString& fileName) {
    PDFDocument document;
    PageImageRenderer renderer;
    const qreal scale = pageImageScale();
    for (const PageImage& page : pages) {
        const auto imagePage = PDFPage::fromImage(renderer.render(page, scale));
        // A picture that cannot become a page is skipped, so the document may end up with fewer
        // pages than it was given.
        if (imagePage) document.insertPage(*imagePage, document.pageCount());
    }
    ImagePagesWrite result;
    result.destination = fileManager.freeDestination(fileManager.rootFolderURL(), fileName);
    // With no page at all the data is empty, and that is reported as the error below instead of
    // writing an empty file.
    const QByteArray data = document.pageCount() > 0 ? document.dataRepresentation() : QByteArray();
    if (data.isEmpty()) {
        result.errorDescription = QStringLiteral("No page of the document could be made.");
    } else if (!fileManager.filesManager->createFileAtPath(urlPath(result.destination), data)) {
        result.errorDescription =
            QStringLiteral("The file \u201c%1\u201d couldn\u2019t be saved.").arg(lastPathComponent(result.destination));
    }
    return result;
}
