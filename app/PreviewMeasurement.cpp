/*
 * Drives the --measure-preview run. open, posted at construction, pushes the preview screen onto
 * the home list's navigation controller. documentOpened checks the page and jumps to it.
 * pagePainted times each page as its pixels arrive and schedules the next turn. awaited_ ties the
 * steps together so paints of other pages are ignored, and fail or the last page quits the
 * application.
 */
#include "app/PreviewMeasurement.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "app/AppDelegate.h"
#include "documents/DocumentPreviewViewController.h"
#include "documents/File.h"
#include "documents/HomeVC.h"
#include "platform/foundation/Dispatch.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdfview/CustomPDFView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIStoryboard.h"
#include "platform/ui/UIWindow.h"

namespace {

void printLine(const char* what, qint64 value) {
    std::printf("%s %lld\n", what, static_cast<long long>(value));
    std::fflush(stdout);
}

}  // namespace

PreviewMeasurement::PreviewMeasurement(AppDelegate& delegate, const QString& path, int firstPage, int turns)
    : delegate_(delegate), path_(path), firstPage_(firstPage), turnsLeft_(turns) {
    // Posted before the launch, so it runs once the launch is over.
    DispatchQueue::main().async([this] { open(); });
}

void PreviewMeasurement::open() {
    // The home list is found among the root's descendants. Without it or its navigation controller
    // nothing can be measured.
    auto* home = delegate_.window()->rootViewController()->findChild<HomeVC*>();
    UINavigationController* navigation = home ? home->navigationController() : nullptr;
    if (!navigation) return fail("no document list");
    // The list has read the record before the document is tapped.
    auto file = std::make_shared<File>(QUrl::fromLocalFile(path_));
    // Started before the screen is made, so first-page includes creating and loading the preview.
    clock_.start();
    auto* preview = UIStoryboard::storyboardWithName(QStringLiteral("DocumentPreview"))
                        ->instantiate<DocumentPreviewViewController>(QStringLiteral("DocumentPreviewViewController"));
    preview->file = std::move(file);
    preview->setHidesBottomBarWhenPushed(true);
    preview_ = preview;
    connect(preview, &DocumentPreviewViewController::documentOpened, this, &PreviewMeasurement::documentOpened);
    navigation->pushViewController(preview, false);
    preview->view();  // loads the screen, which starts opening the document
}

void PreviewMeasurement::documentOpened() {
    PDFView* view = preview_ ? preview_->pdfView : nullptr;
    const auto document = view ? view->document() : nullptr;
    if (!document || firstPage_ < 1 || firstPage_ > document->pageCount()) return fail("no such page");
    connect(view, &PDFView::pagePainted, this, &PreviewMeasurement::pagePainted);
    // Pages count from 1 on the command line and from 0 in the view; page 1 needs no jump.
    awaited_ = firstPage_ - 1;
    if (awaited_ > 0) view->goToPage(*document->pageAtIndex(awaited_));
}

void PreviewMeasurement::pagePainted(int pageIndex, const QSize& pixels) {
    if (pageIndex != awaited_ || !preview_) return;
    printLine(opened_ ? "turn" : "first-page", clock_.elapsed());
    opened_ = true;
    // An empty size keeps the last drawn one for the final size line.
    if (!pixels.isEmpty()) drawnSize_ = pixels;
    PDFView* view = preview_->pdfView;
    // Example: FIRST 3 and TURNS 2 in a four-page document await index 2, then index 3, then stop
    // because no next page follows. That prints one turn instead of two.
    if (turnsLeft_ == 0 || !view->canGoToNextPage()) {
        std::printf("size %dx%d\n", drawnSize_.width(), drawnSize_.height());
        std::fflush(stdout);
        // With no page awaited, later paints print nothing.
        awaited_ = -1;
        QTimer::singleShot(0, qApp, &QApplication::quit);
        return;
    }
    --turnsLeft_;
    awaited_ = pageIndex + 1;
    // The next turn once this paint is over.
    QTimer::singleShot(0, this, [this] {
        if (!preview_) return;
        clock_.restart();
        preview_->pdfView->goToNextPage();
    });
}

void PreviewMeasurement::fail(const char* reason) {
    std::printf("failed %s\n", reason);
    std::fflush(stdout);
    QTimer::singleShot(0, qApp, &QApplication::quit);
}
