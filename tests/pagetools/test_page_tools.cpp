/*
 * Drives the page tools end to end through a real window. Each test builds a fresh window with a
 * navigation controller and pushes a tool screen from the Main storyboard. It answers the screen's
 * document picker with a PDF written into a temporary folder, then works the card grid by clicks,
 * keys, drags and accessibility actions. The PDFs are width-coded, so every written document or
 * saved photo can be read back into the source page numbers it came from and compared with the
 * grid order. init empties the app folder and the photo library before each test, so file and
 * asset counts see only that test's output.
 */
#include <QAccessible>
#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <optional>

#include "PageGridDrag.h"
#include "app/Storyboards.h"
#include "conversions/ConvertionsVC.h"
#include "documents/LocalFileManager.h"
#include "pagetools/DeletePDFPagesVC.h"
#include "pagetools/OrganizedPDFVC.h"
#include "pagetools/PDFToPhotosVC.h"
#include "pagetools/PageCardCell.h"
#include "pagetools/PageImageView.h"
#include "pagetools/PagesDocument.h"
#include "platform/foundation/URL.h"
#include "platform/media/PHPhotoLibrary.h"
#include "platform/pdf/HostilePDFs.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFFixtures.h"
#include "platform/pdf/PDFOpenBudget.h"
#include "platform/pdf/PDFPage.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIStoryboard.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIWindow.h"
#include "support/ConsoleCapture.h"
#include "support/ProcessMemory.h"
#include "support/TestMain.h"
#include "support/ToastTexts.h"

namespace {

// A PDF whose page n (from 0) is 100 + 10 n points wide, so written pages show where they came from.
QString writeWidthCodedPdf(const QString& path, int pages) {
    // Drawing at 72 dots per inch with no margins keeps every size below in points, so each
    // written media box matches its coded width.
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF());
    QPainter painter;
    for (int i = 0; i < pages; ++i) {
        // The size is set before begin or newPage so that it applies to the page that starts next;
        // page 3 (i = 2) comes out 120 by 200 points.
        writer.setPageSize(QPageSize(QSizeF(100 + 10 * i, 200), QPageSize::Point));
        if (i == 0) {
            // The painter begins only on the first page; later pages come from newPage and keep
            // drawing with the same painter.
            painter.begin(&writer);
        } else {
            writer.newPage();
        }
        // The printed number is only for a person opening the file; the tests read widths, never
        // the text.
        painter.drawText(10, 20, QString::number(i + 1));
    }
    return path;
}

// The source page numbers (from 1) of the pages of a written document or of pictures, by width.
int sourcePageOfWidth(qreal width, qreal scale) {
    // Removes the scale, then inverts the width formula: a 240 pixel wide picture at scale 2 is
    // 120 points, (120 - 100) / 10 = 2, so source page 3. qRound absorbs small rounding in
    // rendered or rewritten sizes.
    return qRound((width / scale - 100) / 10) + 1;
}

QList<int> sourcePagesOf(const QString& path) {
    QList<int> pages;
    const auto document = PDFDocument::fromPath(path);
    // A file that does not open gives an empty list, which fails any comparison with the expected
    // pages.
    if (!document) return pages;
    // The scale comes from the first page's height, since every coded page is 200 points tall; a
    // document whose pages were scaled evenly still decodes.
    const qreal scale = document->pageAtIndex(0)->boundsForBox(PDFDisplayBox::mediaBox).height() / 200;
    for (int i = 0; i < document->pageCount(); ++i) {
        pages.append(sourcePageOfWidth(document->pageAtIndex(i)->boundsForBox(PDFDisplayBox::mediaBox).width(), scale));
    }
    return pages;
}

QString appFolder() {
    // The folder the tools write their output documents to, cleaned so it can be removed and
    // joined as a plain path.
    return QDir::cleanPath(urlPath(LocalFileManager().rootFolderURL()));
}

QStringList documentsInAppFolder() {
    // Only PDF files, sorted by name, so the first entry is stable when there is a single output.
    return QDir(appFolder()).entryList({"*.pdf"}, QDir::Files, QDir::Name);
}

// One entry per grid item in row order; an item with no cell made, or a cell without the page
// number label, adds an empty string, so a list comparison also catches cards that were not drawn.
QStringList cardNumbers(UICollectionView* grid) {
    QStringList numbers;
    for (int row = 0; row < grid->numberOfItemsInSection(0); ++row) {
        auto* cell = grid->cellForItemAtIndexPath(IndexPath::forRow(row));
        auto* label = cell ? cell->findChild<UILabel*>(QStringLiteral("pageNumbLbl")) : nullptr;
        numbers.append(label ? label->text() : QString());
    }
    return numbers;
}

// The titles of the alerts presented over the screen, from the lowest.
QStringList presentedAlertTitles(UIViewController* screen) {
    QStringList titles;
    // Follows the chain of presented controllers upward; a controller that is not an alert is
    // skipped, but the walk goes on past it.
    for (UIViewController* shown = screen->presentedViewController(); shown; shown = shown->presentedViewController()) {
        if (auto* alert = qobject_cast<UIAlertController*>(shown)) titles.append(alert->title());
    }
    return titles;
}

}  // namespace

class PageToolsTest : public QObject {
    Q_OBJECT

    QTemporaryDir picks_;
    // Made in init and destroyed in cleanup, so every test starts with no screens pushed and no
    // alerts left over.
    std::unique_ptr<UIWindow> window_;
    // Root of the window, rebuilt in init; push puts tool screens on it, and the tests read its
    // stack to see a screen close.
    UINavigationController* navigation_ = nullptr;

    // Instantiates the screen from the Main storyboard, hides the bottom bar as the tile taps do,
    // and pushes without animation so the screen is on top right away.
    template <typename Screen>
    Screen* push(const QString& identifier) {
        auto* screen = UIStoryboard::storyboardWithName("Main")->instantiate<Screen>(identifier);
        screen->setHidesBottomBarWhenPushed(true);
        navigation_->pushViewController(screen, false);
        return screen;
    }

    // Taps the screen's pick button and answers the picker with path.
    static bool pick(UIViewController* screen, UIButton* pickButton, const QString& path) {
        // Returns false, failing the caller's QVERIFY, unless the click itself presented a
        // document picker limited to one PDF at a time.
        QTest::mouseClick(pickButton, Qt::LeftButton);
        auto* picker = qobject_cast<UIDocumentPickerViewController*>(screen->presentedViewController());
        if (!picker || picker->allowsMultipleSelection() || picker->documentTypes() != QStringList{UTType::pdf})
            return false;
        // Answers as the user would, with a single file URL.
        picker->pickDocumentsAtURLs({QUrl::fromLocalFile(path)});
        return true;
    }

    // A long-press drag of the card at from onto the place of the card at to.
    static void drag(PageGridVC* screen, int from, int to) { dragPageCard(screen, from, to); }

    // Written into the temporary folder that lasts the whole test case, so a later step in the
    // same test can pick the file again by its path.
    QString pickable(const QString& name, int pages) { return writeWidthCodedPdf(picks_.filePath(name), pages); }

private Q_SLOTS:
    void initTestCase() {
        // Done once for all tests: push needs the storyboard names registered, and with animations
        // off, pushes and pops do not wait on transitions.
        registerStoryboards();
        View::setAnimationsEnabled(false);
    }

    void init() {
        // A new window and navigation stack for each test, with a plain root controller, so a
        // closed tool screen leaves exactly one controller on the stack.
        window_ = std::make_unique<UIWindow>(QRectF(0, 0, 390, 844));
        navigation_ = new UINavigationController(new UIViewController);
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        // Emptied so that the file and asset counts see only this test's output.
        QDir(appFolder()).removeRecursively();
        QDir(PHPhotoLibrary::libraryPath()).removeRecursively();
        // Each test starts with photo access undecided; the refusal test sets denied itself.
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::notDetermined);
    }

    void cleanup() { window_.reset(); }

    // Each row names a tile of the conversions grid by section and item, the screen class the tile
    // must push, and whether that push waits for a later turn of the main queue.
    void toolTilesPushTheirScreens_data() {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("screenClass");
        QTest::addColumn<bool>("queued");
        QTest::newRow("PDF To Photos") << 3 << 0 << "PDFToPhotosVC" << false;
        QTest::newRow("Organize PDF") << 4 << 1 << "OrganizedPDFVC" << true;
        QTest::newRow("Delete Pages") << 4 << 2 << "DeletePDFPagesVC" << false;
    }
    void toolTilesPushTheirScreens() {
        QFETCH(int, section);
        QFETCH(int, item);
        QFETCH(QString, screenClass);
        QFETCH(bool, queued);
        auto* grid = push<ConvertionsVC>("ConvertionsVC");
        grid->collectionViewConvertions->tapItemAtIndexPath(IndexPath{section, item});
        // A queued push leaves the grid on top until a later turn of the main queue.
        QCOMPARE(navigation_->topViewController() == grid, queued);
        // QTRY waits out a queued push before reading the class name.
        QTRY_COMPARE(QString::fromLatin1(navigation_->topViewController()->metaObject()->className()), screenClass);
        QVERIFY(navigation_->topViewController()->hidesBottomBarWhenPushed());
    }

    void organizeMovesRemovesAndSavesInGridOrder() {
        auto* screen = push<OrganizedPDFVC>("OrganizedPDFVC");
        QCOMPARE(screen->title(), QStringLiteral("Organize PDF"));
        // Before a pick there is nothing to save; after the pick, the save button shows and the
        // pick button hides.
        QVERIFY(View::isHidden(screen->saveBtn));
        // Captures console lines from here on, for the tap message checked below.
        ConsoleCapture console;
        QVERIFY(pick(screen, screen->addFilefloatingBtn, pickable("Three.pdf", 3)));
        QCOMPARE(cardNumbers(screen->collectionView), (QStringList{"1", "2", "3"}));
        QVERIFY(!View::isHidden(screen->saveBtn));
        QVERIFY(View::isHidden(screen->addFilefloatingBtn));

        drag(screen, 0, 2);  // A B C -> B C A
        // Cards show positions rather than source pages, so after the drag the numbers read 1 2 3
        // again and the move is checked through pdfPages.
        QTRY_COMPARE(cardNumbers(screen->collectionView), (QStringList{"1", "2", "3"}));
        // Page A, source index 0, now sits at the end: B C A.
        QCOMPARE(screen->pdfPages.at(2).pageIndex(), 0);
        screen->collectionView->tapItemAtIndexPath(IndexPath::forRow(0));
        QVERIFY(console.lines().contains("Tapped on Page"));

        // Removing card 2 (page C) renumbers the rest.
        auto* second =
            static_cast<OrganizedPDFCVCell*>(screen->collectionView->cellForItemAtIndexPath(IndexPath::forRow(1)));
        QTest::mouseClick(second->deletePageBtn, Qt::LeftButton);
        // Left: B A, which the saved document must show as source pages 2 and 1.
        QCOMPARE(cardNumbers(screen->collectionView), (QStringList{"1", "2"}));

        int finished = 0;
        // onSuccess must run exactly once after the save; the counter catches a missing call or a
        // repeated one.
        screen->onSuccess = [&finished] { ++finished; };
        QTest::mouseClick(screen->saveBtn, Qt::LeftButton);
        // Saving closes the screen, leaving only the root controller.
        QTRY_COMPARE(navigation_->viewControllers().size(), 1);
        QTRY_COMPARE(finished, 1);
        QVERIFY(Toast::visibleTexts().contains("PDF saved successfully"));
        const QStringList written = documentsInAppFolder();
        QCOMPARE(written.size(), 1);
        // The screen chooses the file name; only its prefix is fixed.
        QVERIFY(written.first().startsWith("PDF "));
        QCOMPARE(sourcePagesOf(QDir(appFolder()).filePath(written.first())), (QList<int>{2, 1}));
    }

    // Cards go by their remove button, by Delete on the current card (the grid is one Tab stop:
    // the buttons are none) and by a screen reader's action named as the button.
    void removingEveryCardBringsThePickerBack() {
        // Three cards: one goes by mouse, one by Delete and the last by the accessible action,
        // after which the empty screen must offer the picker again.
        auto* screen = push<PDFToPhotosVC>("PDFToPhotosVC");
        QVERIFY(pick(screen, screen->addFilefloatingBtn, pickable("Three.pdf", 3)));
        const auto card = [screen](int row) {
            return static_cast<OrganizedPDFCVCell*>(
                screen->collectionView->cellForItemAtIndexPath(IndexPath::forRow(row)));
        };
        QCOMPARE(card(0)->deletePageBtn->focusPolicy(), Qt::NoFocus);
        QTest::mouseClick(card(0)->deletePageBtn, Qt::LeftButton);
        QCOMPARE(cardNumbers(screen->collectionView), (QStringList{"1", "2"}));

        QWindow* window = window_->windowHandle();
        window_->activateWindow();
        // Key events reach only the active window, so the test waits for activation before
        // pressing keys.
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Tab is pressed until the grid holds focus, at most 20 times, so a grid that never takes
        // focus fails the next check instead of looping.
        for (int i = 0; i < 20 && window_->focusWidget() != screen->collectionView; ++i)
            QTest::keyClick(window, Qt::Key_Tab);
        QCOMPARE(window_->focusWidget(), screen->collectionView);
        // Home makes the first card current, so Delete removes card 1 and the remaining card
        // becomes current at row 0.
        QTest::keyClick(window, Qt::Key_Home);
        QTest::keyClick(window, Qt::Key_Delete);
        QCOMPARE(cardNumbers(screen->collectionView), (QStringList{"1"}));
        QCOMPARE(screen->collectionView->currentItem(), IndexPath::forRow(0));

        QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(screen->collectionView);
        // The accessible focus child is the current card; its action names carry that card's
        // number.
        QAccessibleInterface* last = grid->focusChild();
        QVERIFY(last && last->actionInterface());
        QVERIFY(last->actionInterface()->actionNames().contains("Remove page 1"));
        last->actionInterface()->doAction("Remove page 1");
        // With no cards left, the save button hides and the pick button comes back.
        QVERIFY(View::isHidden(screen->saveBtn));
        QVERIFY(!View::isHidden(screen->addFilefloatingBtn));
        QVERIFY(pick(screen, screen->addFilefloatingBtn, pickable("Four.pdf", 4)));
        QCOMPARE(cardNumbers(screen->collectionView), (QStringList{"1", "2", "3", "4"}));
    }

    void unreadableFileEmptiesOnlyTheDeleteGrid() {
        // A file that starts like a PDF but holds nothing after the header, so it cannot be
        // loaded.
        const QString broken = picks_.filePath("Broken.pdf");
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4 nothing more");
        file.close();

        auto* organize = push<OrganizedPDFVC>("OrganizedPDFVC");
        QVERIFY(pick(organize, organize->addFilefloatingBtn, pickable("One.pdf", 1)));
        // A pick hides the pick button, so it is shown again to allow a second pick on the same
        // screen.
        organize->addFilefloatingBtn->setHidden(false);
        QVERIFY(pick(organize, organize->addFilefloatingBtn, broken));
        // The organize screen keeps its page from One.pdf when the next file cannot be read.
        QCOMPARE(cardNumbers(organize->collectionView), QStringList{"1"});

        auto* remove = push<DeletePDFPagesVC>("DeletePDFPagesVC");
        // One.pdf is already in the temporary folder from the organize pick above.
        QVERIFY(pick(remove, remove->choosePDFBtn, picks_.filePath("One.pdf")));
        remove->choosePDFBtn->setHidden(false);
        QVERIFY(pick(remove, remove->choosePDFBtn, broken));
        // The delete screen instead drops the earlier document: an empty grid, no save button and
        // no toast about the failure.
        QCOMPARE(remove->collectionView->numberOfItemsInSection(0), 0);
        QVERIFY(View::isHidden(remove->saveBtn));
        QVERIFY(Toast::visibleTexts().isEmpty());
    }

    void deletePagesWritesTheUnmarkedPagesInGridOrder() {
        auto* screen = push<DeletePDFPagesVC>("DeletePDFPagesVC");
        QCOMPARE(screen->saveBtn->currentTitle(), QStringLiteral("Delete PDF Pages"));
        QVERIFY(pick(screen, screen->choosePDFBtn, pickable("Five.pdf", 5)));
        auto card = [&](int row) {
            return static_cast<DeletePDFPagesTableViewCell*>(
                screen->collectionView->cellForItemAtIndexPath(IndexPath::forRow(row)));
        };
        // Every card starts kept: the uncheck button shows and the delete mark is hidden.
        for (int row = 0; row < 5; ++row) {
            QVERIFY(!View::isHidden(card(row)->uncheckBtn));
            QVERIFY(View::isHidden(card(row)->deletePageBtn));
        }
        // Marks source pages 2 and 4; a marked card swaps its uncheck button for the delete mark.
        QTest::mouseClick(card(1)->uncheckBtn, Qt::LeftButton);
        QTest::mouseClick(card(3)->uncheckBtn, Qt::LeftButton);
        QTRY_VERIFY(!View::isHidden(card(1)->deletePageBtn));
        QVERIFY(View::isHidden(card(1)->uncheckBtn));
        // The mark travels with its page: page 2 moved to the end stays left out.
        drag(screen, 1, 4);
        // After the drag the order is 1 3 4 5 2, so the mark shows on row 4, and the write leaves
        // out pages 4 and 2.
        QTRY_VERIFY(!View::isHidden(card(4)->deletePageBtn));

        QTest::mouseClick(screen->saveBtn, Qt::LeftButton);
        // The screen closes after writing, and the output keeps the unmarked pages in grid order.
        QTRY_COMPARE(navigation_->viewControllers().size(), 1);
        QVERIFY(Toast::visibleTexts().contains("Successfully Delete pages."));
        const QStringList written = documentsInAppFolder();
        QCOMPARE(written.size(), 1);
        QCOMPARE(sourcePagesOf(QDir(appFolder()).filePath(written.first())), (QList<int>{1, 3, 5}));
    }

    void deletePagesKeepsAtLeastOnePageAndReportsFailedWrites() {
        auto* screen = push<DeletePDFPagesVC>("DeletePDFPagesVC");
        QVERIFY(pick(screen, screen->choosePDFBtn, pickable("One.pdf", 1)));
        auto* card = static_cast<DeletePDFPagesTableViewCell*>(
            screen->collectionView->cellForItemAtIndexPath(IndexPath::forRow(0)));
        // Marking the only page would leave nothing to write.
        QTest::mouseClick(card->uncheckBtn, Qt::LeftButton);
        QTRY_VERIFY(screen->pdfPages.first().isDelete);
        QTest::mouseClick(screen->saveBtn, Qt::LeftButton);
        // The save is refused with a toast, and the mark is not cleared.
        QVERIFY(Toast::visibleTexts().contains("PDF must have atleast 1 page."));
        QVERIFY(screen->pdfPages.first().isDelete);

        // An app folder that cannot be written: the failure toast, the screen stays as it was.
        screen->unmarkPage(static_cast<DeletePDFPagesTableViewCell*>(
            screen->collectionView->cellForItemAtIndexPath(IndexPath::forRow(0))));
        // Waits for the unmark to reach the page model before the failing save.
        QTRY_VERIFY(!screen->pdfPages.first().isDelete);
        const QString folder = appFolder();  // asking for it makes it
        QDir(folder).removeRecursively();
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
        blocker.close();
        ConsoleCapture console;
        QTest::mouseClick(screen->saveBtn, Qt::LeftButton);
        // The toast must carry both the screen's message and the error text for a path that is a
        // file.
        QTRY_VERIFY(aToastReads("Something went wrong, please try gain\nThe file", "Not a directory."));
        QCOMPARE(navigation_->topViewController(), screen);
        // The failure is also written to the console.
        QVERIFY(!console.lines().isEmpty());
        // Removed so that the next test's init finds the folder's place free.
        QFile::remove(folder);
    }

    void photosAreSavedInGridOrderThenTheScreenCloses() {
        auto* screen = push<PDFToPhotosVC>("PDFToPhotosVC");
        QVERIFY(pick(screen, screen->addFilefloatingBtn, pickable("Three.pdf", 3)));
        // B C A: source page 2 comes first.
        drag(screen, 0, 2);
        QTRY_COMPARE(screen->pdfPages.at(0).pageIndex(), 1);
        int finished = 0;
        screen->onSuccess = [&finished] { ++finished; };
        QTest::mouseClick(screen->saveBtn, Qt::LeftButton);
        UIAlertController* saved = nullptr;
        QTRY_VERIFY(saved = qobject_cast<UIAlertController*>(screen->presentedViewController()));
        QCOMPARE(saved->title(), QStringLiteral("Saved!"));
        QCOMPARE(saved->message(), QStringLiteral("Your images has been saved to your photos."));
        QTRY_COMPARE(PHPhotoLibrary::fetchImageAssets(false).size(), 3);
        QList<int> order;
        QStringList files = QDir(PHPhotoLibrary::libraryPath()).entryList({"*.jpg"}, QDir::Files);
        std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
            return a.size() != b.size() ? a.size() < b.size() : a < b;  // IMG_x.jpg before IMG_x_2.jpg
        });
        for (const QString& name : files) {
            const QImage picture(QDir(PHPhotoLibrary::libraryPath()).filePath(name));
            // Decodes each picture as a page whose height stands for 200 points; a 240 by 400
            // picture decodes to page 3.
            order.append(sourcePageOfWidth(picture.width(), picture.height() / 200.0));
        }
        // The photos follow the grid order B C A, not the file's order.
        QCOMPARE(order, (QList<int>{2, 3, 1}));
        // Tapping OK closes the screen and runs onSuccess once.
        QVERIFY(saved->tapActionWithTitle("OK"));
        QTRY_COMPARE(navigation_->viewControllers().size(), 1);
        QTRY_COMPARE(finished, 1);
    }

    void refusedPhotosReportASaveError() {
        // Set before the screen is pushed, so the denial is in place when the save asks for
        // access.
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::denied);
        auto* screen = push<PDFToPhotosVC>("PDFToPhotosVC");
        QVERIFY(pick(screen, screen->addFilefloatingBtn, pickable("Two.pdf", 2)));
        QTest::mouseClick(screen->saveBtn, Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<UIAlertController*>(screen->presentedViewController()));
        // The error alert is presented over the Saved! alert, and nothing reaches the library.
        QTRY_COMPARE(presentedAlertTitles(screen), (QStringList{"Saved!", "Save error"}));
        QVERIFY(PHPhotoLibrary::fetchImageAssets().isEmpty());
    }

    // A poster-sized page is drawn at a bounded size (at full scale it takes gigabytes), a page
    // smaller than a pixel is still drawn, and both keep their size in the written document. A
    // page of absurd proportions gets bounded pictures instead of an overflowing pixel size.
    void pagesOfExtremeSizesAreDrawnAndKeepTheirSize_data() {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<bool>("keepsSize");
        QTest::newRow("poster") << QSizeF(14400, 10800) << true;
        QTest::newRow("smaller than a pixel") << QSizeF(0.2, 0.2) << true;
        // keepsSize false ends the test after the drawing checks, before any write.
        QTest::newRow("3e9 x 0.001 points") << QSizeF(3e9, 0.001) << false;
    }
    void pagesOfExtremeSizesAreDrawnAndKeepTheirSize() {
        QFETCH(QSizeF, size);
        QFETCH(bool, keepsSize);
        const QString path = picks_.filePath("Extreme.pdf");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Three decimals keep the sub-point sizes: 0.2 is written as 0.200 and 3e9 as
        // 3000000000.000.
        const QByteArray mediaBox =
            "[0 0 " + QByteArray::number(size.width(), 'f', 3) + " " + QByteArray::number(size.height(), 'f', 3) + "]";
        file.write(
            PDFFixtures::rawPDF({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                 "<< /Type /Page /Parent 2 0 R /MediaBox " + mediaBox + " >>"}));
        file.close();
        const QList<PageImage> pages = loadPageImages(path);
        QCOMPARE(pages.size(), 1);
        const QImage picture = PageImageRenderer().render(pages.first(), pageImageScale());
        QVERIFY(!picture.isNull());
        QVERIFY(picture.sizeInBytes() < 512 * 1024 * 1024);
        std::optional<QImage> thumbnail;
        QObject context;
        // The thumbnail arrives through a callback tied to context; 100 by 140 at factor 2 is 200
        // by 280 pixels, and a null image is also accepted.
        pages.first().drawThumbnail(QSizeF(100, 140), 2, &context, [&](const QImage& image) { thumbnail = image; });
        QTRY_VERIFY(thumbnail.has_value());
        QVERIFY(thumbnail->isNull() || thumbnail->size() == QSize(200, 280));
        if (!keepsSize) return;

        const PagesDocumentWrite written = writePagesDocument(pages, LocalFileManager(), "Extreme copy.pdf");
        QVERIFY(written.errorDescription.isEmpty());
        const auto document = PDFDocument::fromURL(written.destination);
        QVERIFY(document && document->pageCount() == 1);
        // A tolerance of 2 points lets small rounding in the writer pass.
        const QSizeF shown = document->pageAtIndex(0)->boundsForBox(PDFDisplayBox::mediaBox).size();
        QVERIFY2(qAbs(shown.width() - size.width()) < 2 && qAbs(shown.height() - size.height()) < 2,
                 qPrintable(QStringLiteral("%1 x %2").arg(shown.width()).arg(shown.height())));
    }

    // A page that is a decompression bomb keeps the app and its helpers within the budget in
    // every page tool: its card stays blank, the other cards are drawn, and PDF to photos saves
    // the other pages and reports the one it could not draw.
    void aBombPageStaysWithinTheBudget_data() {
        QTest::addColumn<QString>("tool");
        for (const char* tool : {"OrganizedPDFVC", "DeletePDFPagesVC", "PDFToPhotosVC"}) QTest::newRow(tool) << tool;
    }
    void aBombPageStaysWithinTheBudget() {
        QFETCH(QString, tool);
        const QString bomb = picks_.filePath("Bomb.pdf");
        QFile file(bomb);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(HostilePDFs::contentBomb(5, 2, 1024, 3));
        file.close();
        // Started after the file is written, so the peak covers picking, drawing and saving in the
        // tool.
        PeakMemoryWatch memory;
        PageGridVC* screen = nullptr;
        // Each tool has its own pick button; all three share the PageGridVC grid used below.
        if (tool == "DeletePDFPagesVC") {
            auto* remove = push<DeletePDFPagesVC>(tool);
            QVERIFY(pick(remove, remove->choosePDFBtn, bomb));
            screen = remove;
        } else if (tool == "OrganizedPDFVC") {
            auto* organize = push<OrganizedPDFVC>(tool);
            QVERIFY(pick(organize, organize->addFilefloatingBtn, bomb));
            screen = organize;
        } else {
            auto* photos = push<PDFToPhotosVC>(tool);
            QVERIFY(pick(photos, photos->addFilefloatingBtn, bomb));
            screen = photos;
        }
        // A card's picture, or a null image when the cell is not made, has no image view or is
        // still blank.
        const auto picture = [screen](int row) {
            auto* cell = screen->collectionView->cellForItemAtIndexPath(IndexPath::forRow(row));
            auto* view = cell ? cell->findChild<PageImageView*>() : nullptr;
            return view ? view->image().toImage() : QImage();
        };
        // Cards are drawn in order: once the last one shows, the bomb's card was answered.
        QTRY_VERIFY_WITH_TIMEOUT(!picture(4).isNull(), 30000);
        // Rows 0, 1, 3 and 4 must be drawn, while row 2, the bomb's card, stays blank.
        for (int row : {0, 1, 3, 4}) QVERIFY(!picture(row).isNull());
        QVERIFY(picture(2).isNull());
        if (tool == "PDFToPhotosVC") {
            // Saving goes on past the failed page: four of the five pages reach the library, and
            // the error alert follows Saved!.
            QTest::mouseClick(static_cast<PDFToPhotosVC*>(screen)->saveBtn, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(PHPhotoLibrary::fetchImageAssets().size() == 4, 30000);
            QTRY_COMPARE(presentedAlertTitles(screen), (QStringList{"Saved!", "Save error"}));
        }
        // The peak is logged to the test output; the limit below is 1536 MiB, that is 1536 << 20
        // bytes.
        qInfo("app and helpers together at most %lld MiB", qlonglong(memory.peak() >> 20));
        QVERIFY(memory.peak() < (std::int64_t(1536) << 20));
    }

    void largeDocumentDrawsOnlyTheCardsInSight() {
        auto* screen = push<OrganizedPDFVC>("OrganizedPDFVC");
        QVERIFY(pick(screen, screen->addFilefloatingBtn, pickable("Long.pdf", 300)));
        QCOMPARE(screen->collectionView->numberOfItemsInSection(0), 300);
        // Cards are made only for what is in sight: fewer than 30 of the 300.
        QVERIFY(screen->collectionView->visibleCells().size() < 30);
        // Card size follows the grid's width: (width - 10) / 3.1 wide, 60 points taller.
        const qreal width = screen->collectionView->viewport()->width();
        const QSizeF item = screen->sizeForItemAtIndexPath(
            screen->collectionView, screen->collectionView->collectionViewLayout(), IndexPath::forRow(0));
        // For example, a viewport 380 wide gives 370 / 3.1 ≈ 119.4 points wide and 179.4 tall.
        QCOMPARE(item, QSizeF((width - 10) / 3.1, (width - 10) / 3.1 + 60));
    }
};

TAVRICK_TEST_MAIN(PageToolsTest)
#include "test_page_tools.moc"
