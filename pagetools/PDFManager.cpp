/*
 * The preview's edits change the PDFDocument held by the view, then save the whole document over
 * its file through writeBack. Only after a successful write is the view laid out and moved to
 * another page, and the thumbnail rebuilt. A failed write reloads the view from the file on disk
 * and reports writeFailed, so the view never shows unsaved changes.
 */
#include "pagetools/PDFManager.h"

#include "documents/LocalFileManager.h"
#include "platform/foundation/Console.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdfview/PDFView.h"

PDFManager::Outcome PDFManager::appendImagePage(const UIImage& image, PDFView* pdfView,
                                                const std::optional<QUrl>& fileURL, QString* failureReason) {
    // A picture that carries its stored bytes goes in as it is (a JPEG byte for byte).
    const QByteArray stored = image.encodedData();
    // Images without stored bytes are drawn from their decoded pixels instead.
    const auto page = stored.isEmpty() ? PDFPage::fromImage(image.toImage()) : PDFPage::fromImageData(stored);
    // The page is built before the inputs are checked, so a missing view or URL still costs one
    // page build.
    if (!page || !fileURL || !pdfView) return Outcome::unchanged;
    const auto document = pdfView->document();
    if (!document || document->isLocked()) return Outcome::unchanged;
    const int count = document->pageCount();
    document->insertPage(*page, count);
    // If the insert did not add exactly one page, nothing is written and the file stays as it was.
    if (document->pageCount() != count + 1) return Outcome::unchanged;
    if (!writeBack(*document, *fileURL, pdfView, failureReason)) return Outcome::writeFailed;
    pdfView->layoutDocumentView();
    // The new page sits at the old count: with 3 pages before, it is index 3.
    pdfView->goToPage(*document->pageAtIndex(count));
    LocalFileManager().generateThumbnail(document->documentURL());
    return Outcome::edited;
}

PDFManager::Outcome PDFManager::deletePage(int index, const std::shared_ptr<PDFDocument>& document,
                                           const std::optional<QUrl>& fileURL, PDFView* pdfView,
                                           QString* failureReason) {
    if (!document || !fileURL || !pdfView) return Outcome::unchanged;
    // The index must be in range: with 4 pages, 0 to 3; anything else leaves document and file
    // untouched.
    if (index < 0 || index >= document->pageCount()) return Outcome::unchanged;
    document->removePageAtIndex(index);
    if (!writeBack(*document, *fileURL, pdfView, failureReason)) return Outcome::writeFailed;
    // The document is set on the view again so it drops the removed page.
    pdfView->setDocument(document);
    pdfView->layoutDocumentView();
    LocalFileManager().generateThumbnail(document->documentURL());

    // After a page is removed, the view tries each move in this order and takes the first one it
    // can make. It only lays out again when it can make none, such as after the last page is gone.
    if (pdfView->canGoToNextPage())
        pdfView->goToNextPage();
    else if (pdfView->canGoToPreviousPage())
        pdfView->goToPreviousPage();
    else if (pdfView->canGoToLastPage())
        pdfView->goToLastPage();
    else if (pdfView->canGoForward())
        pdfView->goForward();
    else if (pdfView->canGoBack())
        pdfView->goBack();
    else if (pdfView->canGoToFirstPage())
        pdfView->goToFirstPage();
    else
        pdfView->layoutDocumentView();
    return Outcome::edited;
}

bool PDFManager::writeBack(const PDFDocument& document, const QUrl& url, PDFView* pdfView, QString* failureReason) {
    if (document.writeToURL(url)) return true;
    const QString reason = document.lastError().localizedDescription;
    Console::print(QStringLiteral("Could not write the document to %1: %2").arg(url.toLocalFile(), reason));
    if (failureReason) *failureReason = reason;
    // The view is given the file's current content again, dropping the in-memory change that was
    // not written.
    pdfView->setDocument(PDFDocument::fromURL(url));
    return false;
}
