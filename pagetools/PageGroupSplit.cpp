/*
 * Splits a PDF into new files, one per group of page indices, saved into the app's root folder
 * under free names. writePageGroups does the writing and the counting. splitInBackground opens the
 * file on a worker behind a progress overlay, asks the caller for the groups once the page count
 * is known, and hands the result to done. A failing group is counted and the rest still go on.
 */
#include "pagetools/PageGroupSplit.h"

#include "documents/FileNaming.h"
#include "documents/FreeNames.h"
#include "documents/LocalFileManager.h"
#include "platform/foundation/AtomicFileWriter.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/FileError.h"
#include "platform/foundation/URL.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/ui/BehindProgressOverlay.h"
#include "platform/ui/UIViewController.h"

namespace {

// The group's pages in a new document, or null when the source lacks one of them.
std::shared_ptr<PDFDocument> documentOfPages(const PDFDocument& source, const QList<int>& indices) {
    auto document = std::make_shared<PDFDocument>();
    for (int index : indices) {
        const std::shared_ptr<PDFPage> page = source.pageAtIndex(index);
        if (!page) return nullptr;
        // Inserting at the current count appends, so the new document keeps the group's order.
        document->insertPage(*page, document->pageCount());
    }
    return document;
}

}  // namespace

PageGroupSplitResult writePageGroups(const PDFDocument& source, const QList<QList<int>>& groups) {
    PageGroupSplitResult result;
    const QUrl folder = LocalFileManager().rootFolderURL();
    FreeNames names(folder);
    for (qsizetype k = 0; k < groups.size(); ++k) {
        const std::shared_ptr<PDFDocument> document = documentOfPages(source, groups.at(k));
        if (!document) {
            // Parts are numbered from 1, so the second group is reported as Part 2.
            result.failure = QStringLiteral("Part %1 names a page the PDF does not have.").arg(k + 1);
            Console::print(result.failure);
            ++result.failed;
            continue;
        }
        try {
            // Each file is complete under its name once written; the batch is synced at its end.
            document->saveToURL(names.take(pdfFileName(static_cast<int>(k + 1))), FileDurability::endOfBatch);
            ++result.written;
        } catch (const FileError& error) {
            result.failure = error.localizedDescription();
            Console::print(result.failure);
            ++result.failed;
        }
    }
    // The folder is synced only when at least one file was written.
    if (result.written > 0) syncFolderToDisk(urlPath(folder));
    return result;
}

void splitInBackground(UIViewController* screen, const QUrl& fileURL,
                       std::function<QList<QList<int>>(int pageCount)> groupsFor,
                       std::function<void(PageGroupSplitResult)> done) {
    runBehindProgressOverlay(
        screen,
        [fileURL, groupsFor = std::move(groupsFor)] {
            PDFError error;
            const std::shared_ptr<PDFDocument> source = PDFDocument::fromURL(fileURL, error);
            // The open error is the reason unless the document opened but is locked or has no
            // pages, which replace it.
            QString failure = error.localizedDescription;
            if (source && source->isLocked())
                failure = QStringLiteral("the PDF is locked");
            else if (source && source->pageCount() == 0)
                failure = QStringLiteral("the PDF has no pages");
            else if (source)
                return writePageGroups(*source, groupsFor(source->pageCount()));
            // Written 0 and failed 1, so succeeded() is false.
            const PageGroupSplitResult failed{0, 1, failure};
            Console::print(failed.failure);
            return failed;
        },
        [done = std::move(done)](UIViewController*, const PageGroupSplitResult& result) { done(result); });
}
