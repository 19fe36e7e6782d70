/*
 * Tests the document preview screen as the home list shows it: `ShownPreview` lists the app
 * folder, which makes thumbnails, then pushes a preview of one file onto a navigation stack in a
 * phone-sized window and can wait for the document to open on its worker. Tests then press toolbar
 * buttons by object name, answer the sheets and pickers the preview presents, and check the file's
 * bytes, its thumbnail and the view's page count and shown page. Free helpers send wheel events
 * and clicks through the top-level window so Qt finds the target under the pointer. Several rows
 * change the file behind the preview's back to check that later writes go to the bytes shown or
 * fail with a reason.
 */
#include <QAbstractScrollArea>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include "app/Storyboards.h"
#include "documents/DocumentPreviewViewController.h"
#include "documents/File.h"
#include "documents/PDFViewLookup.h"
#include "documents/PencilKitViewController.h"
#include "documents/PreviewFixtures.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/UIImagePickerController.h"
#include "platform/pdf/HostilePDFs.h"
#include "platform/pdf/OtherPrograms.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdfview/CustomPDFView.h"
#include "platform/pdfview/MarkupCanvas.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/SKStoreReviewController.h"
#include "platform/ui/UIActivityViewController.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIStoryboard.h"
#include "platform/ui/UIWindow.h"
#include "support/ConsoleCapture.h"
#include "support/FileSizeLimit.h"
#include "support/ImageFixtures.h"
#include "support/ProcessMemory.h"
#include "support/TestMain.h"
#include "support/WindowTaps.h"

using PreviewFixtures::hasThumbnail;
using PreviewFixtures::texts;

namespace {

using Change = std::function<void(const QString& path)>;

// The preview of a document pushed on a navigation stack in a phone-sized window, as the home
// list shows it.
struct ShownPreview {
    // 390 x 844 points, a phone-sized window.
    UIWindow window{QRectF(0, 0, 390, 844)};
    UINavigationController* navigation = nullptr;
    QPointer<DocumentPreviewViewController> preview;
    QUrl url;

    explicit ShownPreview(const QUrl& documentURL, bool waitForDocument = true) : url(documentURL) {
        // The home list has listed the folder (which makes the thumbnails) before it pushes.
        LocalFileManager().listFiles(LocalFileManager().rootFolderURL(), SortyFileType::name);
        registerStoryboards();
        navigation = new UINavigationController(new UIViewController);
        window.setRootViewController(navigation);
        // The window is shown before the push so the preview loads its view in a visible window.
        window.makeKeyAndVisible();
        preview = UIStoryboard::storyboardWithName(QStringLiteral("DocumentPreview"))
                      ->instantiate<DocumentPreviewViewController>(QStringLiteral("DocumentPreviewViewController"));
        preview->file = std::make_shared<File>(url);
        navigation->pushViewController(preview, false);
        // Waits up to 20 s for opening to finish; `opened` stays false on a timeout so tests can
        // check it.
        if (waitForDocument) opened = QTest::qWaitFor([this] { return !preview->isOpeningDocument(); }, 20000);
    }

    CustomPDFView* pdfView() const { return preview->pdfView; }
    // Whether the document was opened (or found not to open) in time.
    bool opened = false;
    int shownIndex() const { return currentPageIndex(*pdfView()); }
    void tap(const QString& button) const {
        // Buttons are found by object name, so a button that is renamed fails here with its name.
        auto* widget = preview->view()->findChild<QToolButton*>(button);
        QVERIFY2(widget, qPrintable(button));
        QTest::mouseClick(widget, Qt::LeftButton);
    }
    template <typename T>
    T* presented() const {
        // nullptr when nothing is presented or the presented controller is of another type.
        return qobject_cast<T*>(preview->presentedViewController());
    }
    QStringList sheetTitles() const {
        QStringList titles;
        // Empty when no alert controller is presented.
        if (auto* sheet = presented<UIAlertController>())
            for (const auto& action : sheet->actions()) titles << action->title();
        return titles;
    }
};

// A click where a person clicks: at the widget's centre, posted to its top-level window.
void clickAtWindowPoint(QWidget* widget) {
    QVERIFY(widget && widget->isVisible());
    WindowTaps::tapCentreOf(widget);
}

// Whether page `index` of the file carries an ink annotation with a normal appearance stream.
bool hasInkWithAppearance(const QUrl& url, int index) {
    const QByteArray bytes = Fixtures::readBytes(urlPath(url));
    QPDF qpdf;
    // The file is read into memory first and parsed from there; "saved" is only the description
    // qpdf uses in messages.
    qpdf.processMemoryFile("saved", bytes.constData(), size_t(bytes.size()));
    QPDFPageObjectHelper page(qpdf.getAllPages().at(size_t(index)));
    for (auto& annotation : page.getAnnotations("/Ink")) {
        auto handle = annotation.getObjectHandle();
        // Counts only an ink annotation that has both its point lists and a normal appearance
        // stream, so viewers that do not rebuild appearances still draw it.
        if (handle.getKey("/InkList").isArray() && handle.getKey("/AP").getKey("/N").isStream()) return true;
    }
    return false;
}

// A wheel or touchpad scroll where a person makes it: over the middle of widget, sent to its
// top-level window, which finds the widget under the pointer.
void scrollOver(QWidget* widget, const QPoint& angle, const QPoint& pixels = {}) {
    QWidget* window = widget->window();
    // The widget's centre in window coordinates, where the event is aimed.
    const QPointF at = WindowTaps::windowPointOf(widget, QRectF(widget->rect()).center());
    QWheelEvent wheel(at, window->mapToGlobal(at), pixels, angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    // Sent to the QWindow, not the widget, so Qt's own hit test picks the receiver as for a real
    // wheel.
    QApplication::sendEvent(window->windowHandle(), &wheel);
}

void drawStroke(QWidget* canvas, const QPoint& from, const QPoint& to) {
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 5; ++step) {
        // Five evenly spaced points: from (0,0) to (100,50) the moves land at (20,10), (40,20) and
        // so on up to (100,50).
        const QPoint at = from + (to - from) * step / 5;
        // Plain move events with the left button held, since QTest::mouseMove sends no button
        // state.
        QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(canvas, &move);
    }
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
}

}  // namespace

class TestDocumentPreview : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Animations off so presents, pushes and dismissals finish without waiting.
    void initTestCase() { View::setAnimationsEnabled(false); }
    // Photo editing is reset before each test; only the edited-photo row turns it on.
    void init() { UserDefaults::standard().removeObjectForKey("isPhotoEditigOn"); }

    // The screen shows before its document is opened (on a worker): the window never waits for it.
    void theScreenShowsWhileItsDocumentOpens() {
        ShownPreview shown(PreviewFixtures::document("Opening", 2), false);
        QVERIFY(shown.preview->isViewLoaded());
        QVERIFY(shown.preview->isOpeningDocument());
        // Right after the push the view is loaded but has no document yet.
        QVERIFY(!shown.pdfView()->document());
        QSignalSpy opened(shown.preview, &DocumentPreviewViewController::documentOpened);
        QVERIFY(opened.wait(20000));
        QVERIFY(!shown.preview->isOpeningDocument());
        QVERIFY(shown.pdfView()->document());
        QCOMPARE(shown.pdfView()->document()->pageCount(), 2);
    }

    // Marks saved before the document finished opening are written, and stay shown when the
    // opening ends.
    void marksSavedWhileTheDocumentOpensAreKept() {
        ShownPreview shown(PreviewFixtures::document("Early marks", 2), false);
        QVERIFY(shown.preview->isOpeningDocument());
        QTemporaryDir copies;
        const QString copy = copies.filePath("marked.pdf");
        Fixtures::writeBytes(copy, PDFFixtures::textPDF({"Marked 1", "Marked 2"}));
        // An edited copy arrives while the document is still opening; the nullptr controller means
        // no editor is involved.
        shown.preview->previewControllerDidSaveEditedCopyOfPreviewItem(nullptr, shown.url, QUrl::fromLocalFile(copy));
        QTRY_VERIFY(!shown.preview->isOpeningDocument());
        QCOMPARE(PreviewFixtures::texts(shown.url), (QStringList{"Marked 1", "Marked 2"}));
        // Both the file and the view end with the marked pages, so the opening that finishes later
        // did not put back the old pages.
        QCOMPARE(PDFFixtures::pageTexts(shown.pdfView()->document()->dataRepresentation()),
                 (QStringList{"Marked 1", "Marked 2"}));
    }

    void opensOnTheFirstPageAndTurnsSideways() {
        // The count of earlier review requests, so the test checks for exactly one more.
        const qsizetype reviews = SKStoreReviewController::requests().size();
        ShownPreview shown(PreviewFixtures::document("Report", 3));
        QVERIFY(shown.opened);
        QCOMPARE(shown.preview->navigationItem().title(), QStringLiteral("Report"));
        QCOMPARE(shown.shownIndex(), 0);
        QCOMPARE(View::accessibilityIdentifier(shown.pdfView()), QStringLiteral("pdfView"));
        QCOMPARE(findPDFView(shown.window.rootViewController()->view(), "pdfView"), shown.pdfView());
        // At its starting scale the view cannot zoom in, and its scroll bars are always hidden.
        QVERIFY(!shown.pdfView()->canZoomIn());
        QCOMPARE(shown.pdfView()->scrollView()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(shown.pdfView()->scrollView()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(shown.preview->toolbarItems().size(), 5);
        for (UIBarButtonItem* item : shown.preview->toolbarItems())
            QVERIFY(!item->customView()->accessibleName().isEmpty());

        QTest::keyClick(shown.pdfView(), Qt::Key_Right);
        QCOMPARE(shown.shownIndex(), 1);
        // Pages turn sideways: Right moves on a page, Down does not.
        QTest::keyClick(shown.pdfView(), Qt::Key_Down);
        QCOMPARE(shown.shownIndex(), 1);
        QTRY_COMPARE(SKStoreReviewController::requests().size(), reviews + 1);

        shown.preview->leftBarBtnPressed();
        // Leaving pops the screen, and the QPointer clears once the preview is destroyed.
        QTRY_VERIFY(!shown.preview);
    }

    // A page that is a decompression bomb shows as blank paper and keeps the app and its
    // helpers within the budget; the pages after it still show.
    void aBombPageIsBlankPaperAndTheOthersStillShow() {
        const QUrl url = QUrl::fromLocalFile(urlPath(LocalFileManager().rootFolderURL()) + "/Bomb.pdf");
        Fixtures::writeBytes(urlPath(url), HostilePDFs::contentBomb(5, 2, 1024, 3));
        // Measures the peak memory of the app and its helpers from here on.
        PeakMemoryWatch memory;
        ShownPreview shown(url);
        QVERIFY(shown.opened);
        QSignalSpy painted(shown.pdfView(), &PDFView::pagePainted);
        // The pages that showed drawn, and those that showed as blank paper.
        const auto paintedPages = [&painted](bool drawn = true) {
            QSet<int> pages;
            for (const auto& signal : painted)
                if (signal.at(1).toSize().isEmpty() != drawn) pages.insert(signal.at(0).toInt());
            return pages;
        };
        QTRY_VERIFY(paintedPages().contains(0));
        for (int turn = 0; turn < 3; ++turn) QTest::keyClick(shown.pdfView(), Qt::Key_Right);
        QCOMPARE(shown.shownIndex(), 3);
        // Page 3, after the bomb page, must still be drawn; the longer timeout allows for
        // rendering past it.
        QTRY_VERIFY_WITH_TIMEOUT(paintedPages().contains(3), 30000);
        QTest::keyClick(shown.pdfView(), Qt::Key_Left);
        // Repaints after turning back to page 2 so the view paints it again before the check.
        shown.pdfView()->repaint();
        QVERIFY(!paintedPages().contains(2));
        QVERIFY(paintedPages(false).contains(2));
        qInfo("app and helpers together at most %lld MiB", qlonglong(memory.peak() >> 20));
        // 1536 << 20 is 1.5 GiB, the budget for the app and helpers together.
        QVERIFY(memory.peak() < (std::int64_t(1536) << 20));
    }

    // Each row: one scroll (angle or pixel delta), how often it is sent, the page shown after it
    // starting from the first of four pages.
    void theWheelTurnsOnePagePerNotch_data() {
        QTest::addColumn<QPoint>("angle");
        QTest::addColumn<QPoint>("pixels");
        QTest::addColumn<int>("times");
        QTest::addColumn<int>("shown");
        // 120 angle units make one notch; a negative y goes down, which turns to the next page.
        QTest::newRow("notch down") << QPoint(0, -120) << QPoint() << 1 << 1;
        // Two notches to the right also move forward two pages.
        QTest::newRow("notch right") << QPoint(-120, 0) << QPoint() << 2 << 2;
        // With four pages the shown index stops at 3 however many notches follow.
        QTest::newRow("38 notches stop at the last page") << QPoint(0, -120) << QPoint() << 38 << 3;
        // Three half notches sum to -180: one page, with 60 left over toward the next.
        QTest::newRow("half notches add up") << QPoint(0, -60) << QPoint() << 3 << 1;
        // Ten steps of 24 angle units add to 240, two notches, so two pages; four steps add to 96,
        // less than one notch, so none.
        QTest::newRow("touchpad swipe in small steps") << QPoint(0, -24) << QPoint(0, -12) << 10 << 2;
        QTest::newRow("a small touchpad move turns nothing") << QPoint(0, -24) << QPoint(0, -12) << 4 << 0;
    }
    void theWheelTurnsOnePagePerNotch() {
        QFETCH(QPoint, angle);
        QFETCH(QPoint, pixels);
        QFETCH(int, times);
        QFETCH(int, shown);
        ShownPreview preview(PreviewFixtures::document("Wheel", 4));
        QVERIFY(preview.opened);
        for (int i = 0; i < times; ++i) scrollOver(preview.pdfView(), angle, pixels);
        QCOMPARE(preview.shownIndex(), shown);
    }

    void theWheelTurnsBackUpOrLeft() {
        ShownPreview preview(PreviewFixtures::document("Wheel back", 4));
        QVERIFY(preview.opened);
        // End goes to the last of the four pages, index 3.
        QTest::keyClick(preview.pdfView(), Qt::Key_End);
        scrollOver(preview.pdfView(), QPoint(0, 120));
        // A notch up turns back one page, and a notch to the left turns back another.
        QCOMPARE(preview.shownIndex(), 2);
        scrollOver(preview.pdfView(), QPoint(120, 0));
        QCOMPARE(preview.shownIndex(), 1);
        // Half a notch down after turning back starts a new count instead of cancelling.
        scrollOver(preview.pdfView(), QPoint(0, 60));
        scrollOver(preview.pdfView(), QPoint(0, -60));
        scrollOver(preview.pdfView(), QPoint(0, -60));
        // After +60, the next -60 starts a new count at -60 instead of cancelling to 0, so the
        // second -60 completes a notch and moves forward to index 2.
        QCOMPARE(preview.shownIndex(), 2);
    }

    void deleteSheetOffersWhatFitsTheDocument_data() {
        QTest::addColumn<int>("pages");
        QTest::addColumn<QStringList>("titles");
        // A one-page document offers deleting the whole document only.
        QTest::addRow("one page") << 1 << QStringList{"Delete document", "Cancel"};
        QTest::addRow("three pages") << 3 << QStringList{"Current page", "Entire document", "Cancel"};
        QTest::addRow("no pages") << 0 << QStringList{"Current page", "Entire document", "Cancel"};
    }
    void deleteSheetOffersWhatFitsTheDocument() {
        QFETCH(int, pages);
        QFETCH(QStringList, titles);
        ShownPreview shown(PreviewFixtures::document("Sheet", pages));
        QVERIFY(shown.opened);
        shown.tap("deleteButton");
        QCOMPARE(shown.sheetTitles(), titles);
        QCOMPARE(shown.presented<UIAlertController>()->title(), QStringLiteral("Delete"));
        QCOMPARE(shown.presented<UIAlertController>()->message(), QStringLiteral("Are you sure?"));
        // The sheet is anchored on the delete toolbar item, index 3.
        QCOMPARE(shown.preview->deleteSender.data(), shown.preview->toolbarItems().at(3));
        // "Current page" of a document without pages changes nothing.
        const QByteArray before = Fixtures::readBytes(urlPath(shown.url));
        QVERIFY(shown.presented<UIAlertController>()->tapActionWithTitle(pages == 1 ? "Cancel" : "Current page"));
        // Lets queued work from the action run before the bytes are compared.
        QTest::qWait(0);
        // With 0 pages nothing changes, and with 1 page Cancel was tapped; only the three-page row
        // removes a page.
        if (pages != 3) QCOMPARE(Fixtures::readBytes(urlPath(shown.url)), before);
        QVERIFY(shown.preview);
    }

    void deletingTheShownPageOfThree() {
        ShownPreview shown(PreviewFixtures::document("Three", 3));
        QVERIFY(shown.opened);
        QTest::keyClick(shown.pdfView(), Qt::Key_Right);
        // Removes the thumbnail so its return shows that the delete remade it.
        QVERIFY(QFile::remove(urlPath(LocalFileManager().thumbnailURL(shown.url))));
        shown.tap("deleteButton");
        QVERIFY(shown.presented<UIAlertController>()->tapActionWithTitle("Current page"));
        QTRY_COMPARE(texts(shown.url), QStringList({"Page 1", "Page 3"}));
        QCOMPARE(shown.pdfView()->document()->pageCount(), 2);
        // Index 1 stays shown, now holding what was "Page 3".
        QCOMPARE(shown.shownIndex(), 1);
        QVERIFY(hasThumbnail(shown.url));
        QVERIFY(shown.preview);
    }

    // The file and its thumbnail go, and the screen is left.
    void deletingTheWholeDocument_data() {
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("fileGoneBefore");
        QTest::addRow("its only page") << 1 << "Delete document" << false;
        QTest::addRow("entire document") << 3 << "Entire document" << false;
        // The file is removed before the delete; the screen must still close and the thumbnail go.
        QTest::addRow("file gone since the listing") << 3 << "Entire document" << true;
    }
    void deletingTheWholeDocument() {
        QFETCH(int, pages);
        QFETCH(QString, choice);
        QFETCH(bool, fileGoneBefore);
        const QUrl url = PreviewFixtures::document("Gone", pages);
        ShownPreview shown(url);
        QVERIFY(shown.opened);
        QVERIFY(hasThumbnail(url));
        if (fileGoneBefore) QVERIFY(QFile::remove(urlPath(url)));
        shown.tap("deleteButton");
        QVERIFY(shown.presented<UIAlertController>()->tapActionWithTitle(choice));
        QTRY_VERIFY(!shown.preview);
        QVERIFY(!QFile::exists(urlPath(url)));
        QVERIFY(!hasThumbnail(url));
        // Only the root controller is left on the stack.
        QCOMPARE(shown.navigation->viewControllers().size(), 1);
    }

    // A photo as taken goes in as the very JPEG file (its EXIF orientation kept as the drawing
    // matrix: stored 80 x 120 and turned, it stands 120 x 80); a cut one is a new picture.
    void aPickedPhotoBecomesTheLastPage_data() {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QSizeF>("pageSize");
        // The photo is stored 80 x 120 with an EXIF orientation that turns it, so the page stands
        // 120 x 80.
        QTest::addRow("as taken") << false << QSizeF(120, 80);
        // A cropped photo is a new square picture of 80 x 80.
        QTest::addRow("edited") << true << QSizeF(80, 80);
    }
    void aPickedPhotoBecomesTheLastPage() {
        QFETCH(bool, editing);
        QFETCH(QSizeF, pageSize);
        if (editing) UserDefaults::standard().setValue("isPhotoEditigOn", true);
        // An empty photo library holding only this one picture, which the picker picks at index 0.
        QDir(PHPhotoLibrary::libraryPath()).removeRecursively();
        QDir().mkpath(PHPhotoLibrary::libraryPath());
        const QByteArray jpeg =
            PDFFixtures::withExifOrientation(PDFFixtures::encoded(PDFFixtures::quadrants(80, 120), "JPEG"), 6);
        Fixtures::writeBytes(PHPhotoLibrary::libraryPath() + "/photo.jpg", jpeg);
        ShownPreview shown(PreviewFixtures::document("Photos", 3));
        QVERIFY(shown.opened);
        shown.tap("addPageButton");
        auto* picker = shown.presented<UIImagePickerController>();
        QVERIFY(picker);
        QCOMPARE(picker->allowsEditing(), editing);
        QCOMPARE(picker->sourceType(), UIImagePickerControllerSourceType::savedPhotosAlbum);
        picker->pickAssetAtIndex(0);
        if (editing) picker->chooseCrop();
        // The new page is added after the three existing ones.
        QTRY_COMPARE(PDFDocument::fromURL(shown.url)->pageCount(), 4);
        QTRY_VERIFY(!shown.preview->presentedViewController());
        const auto saved = PDFDocument::fromURL(shown.url);
        QCOMPARE(saved->pageAtIndex(3)->boundsForBox(PDFDisplayBox::mediaBox).size(), pageSize);
        // The page's image stream equals the picked JPEG bytes exactly when editing is off.
        QCOMPARE(ImageFixtures::pageImageStreams(urlPath(shown.url)).at(3) == jpeg, !editing);
        // The view moves to the new last page.
        QCOMPARE(shown.shownIndex(), 3);
        QVERIFY(hasThumbnail(shown.url));
    }

    void aFailedWriteIsToldAndTheFileShown() {
        ShownPreview shown(PreviewFixtures::document("Unwritable", 3));
        QVERIFY(shown.opened);
        // Limits file size for the rest of the test, so the delete's write fails.
        const TestSupport::FileSizeLimit fullDisk;
        shown.tap("deleteButton");
        QVERIFY(shown.presented<UIAlertController>()->tapActionWithTitle("Current page"));
        QTRY_VERIFY(shown.presented<UIAlertController>() &&
                    shown.presented<UIAlertController>()->preferredStyle() == UIAlertControllerStyle::alert);
        auto* alert = shown.presented<UIAlertController>();
        // A failed write is an alert with a single action that says the file could not be saved.
        QCOMPARE(alert->actions().size(), 1);
        QVERIFY(alert->message().contains("could not be saved"));
        QCOMPARE(texts(shown.url).size(), 3);
        // After the failed write both the file and the view keep all three pages.
        QCOMPARE(shown.pdfView()->document()->pageCount(), 3);
    }

    // Another program changes the shown file's bytes, saves a new version over it by rename or
    // removes it: turning pages crashes nothing, and deleting a page is told as a failed write
    // with the reason, the file left as the other program made it (a removed one not brought
    // back).
    void aFileChangedWhileShownCrashesNothingAndIsNotWrittenFrom_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("reason");
        const QString changed = QStringLiteral("changed by another program");
        QTest::addRow("cut short") << Change([](const QString& path) {
            QFile file(path);
            // Cuts the file to a third of its size, leaving the page data short.
            QVERIFY(file.resize(file.size() / 3));
        }) << changed;
        QTest::addRow("larger PDF copied over it") << Change([](const QString& path) {
            OtherPrograms::overwriteInPlace(path, PDFFixtures::textPDF({"A", "B", "C", "D", "E", "F", "G", "H"}));
        }) << changed;
        QTest::addRow("rewritten, times put back, another name") << Change([](const QString& path) {
            // Gives the file a second hard link, then rewrites it in place with its timestamps
            // restored, so only the bytes differ.
            OtherPrograms::addName(path, path + ".link");
            OtherPrograms::overwriteInPlaceKeepingTimes(path, Fixtures::readBytes(path).replace("Page", "Gape"));
        }) << changed;
        QTest::addRow("saved over it by rename") << Change([](const QString& path) {
            QStringList pages;
            for (int i = 1; i <= 10; ++i) pages << QStringLiteral("Theirs %1").arg(i);
            // Replaces the file by renaming a new one over it, so the path points to another file.
            OtherPrograms::saveByRename(path, PDFFixtures::textPDF(pages));
        }) << QStringLiteral("replaced by another program");
        QTest::addRow("removed") << Change([](const QString& path) { QVERIFY(QFile::remove(path)); })
                                 << QStringLiteral("removed by another program");
    }
    void aFileChangedWhileShownCrashesNothingAndIsNotWrittenFrom() {
        QFETCH(Change, change);
        QFETCH(QString, reason);
        ShownPreview shown(PreviewFixtures::document("Changing", 3));
        QVERIFY(shown.opened);
        const QString path = urlPath(shown.url);
        // The change is made after the preview opened the file.
        change(path);
        const bool exists = QFile::exists(path);
        const QByteArray changed = Fixtures::readBytes(path);
        // Turns to page 3 and grabs the view so pages are painted from the changed file.
        QTest::keyClick(shown.pdfView(), Qt::Key_Right);
        QTest::keyClick(shown.pdfView(), Qt::Key_Right);
        shown.pdfView()->grab();
        shown.tap("deleteButton");
        QVERIFY(shown.presented<UIAlertController>()->tapActionWithTitle("Current page"));
        QTRY_VERIFY(shown.presented<UIAlertController>() &&
                    shown.presented<UIAlertController>()->preferredStyle() == UIAlertControllerStyle::alert);
        const QString message = shown.presented<UIAlertController>()->message();
        // The alert names the reason the row expects, such as "replaced by another program".
        QVERIFY2(message.contains("could not be saved") && message.contains(reason), qPrintable(message));
        QCOMPARE(QFile::exists(path), exists);
        // The file is left exactly as the other program made it, and a removed file stays removed.
        QCOMPARE(Fixtures::readBytes(path), changed);
    }

    // Only the bytes count: new permissions, another name or a new name for the shown file stop
    // no page delete (it lands in the file under its new name, the old one not brought back), and
    // a page tree that counts more pages than it has loses the page shown.
    void aPageDeleteGoesThroughWhatKeepsTheBytes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("movedTo");
        const QByteArray three = PDFFixtures::textPDF({"Page 1", "Page 2", "Page 3"});
        const Change nothing = [](const QString&) {};
        QTest::addRow("permissions") << three << Change([](const QString& path) {
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        }) << QString();
        QTest::addRow("another name") << three << Change([](const QString& path) {
            OtherPrograms::addName(path, path + ".link");
        }) << QString();
        QTest::addRow("renamed") << three << Change([](const QString& path) {
            QVERIFY(QFile::rename(path, QFileInfo(path).dir().filePath("Renamed.pdf")));
        }) << QStringLiteral("Renamed.pdf");
        QTest::addRow("page count of 100000") << HostilePDFs::wrongPageCount("/Count 100000") << nothing << QString();
    }
    void aPageDeleteGoesThroughWhatKeepsTheBytes() {
        QFETCH(QByteArray, bytes);
        QFETCH(Change, change);
        QFETCH(QString, movedTo);
        // Creates the empty document file only for its path; its bytes are replaced just below.
        const QUrl url = PreviewFixtures::document("Kept", 0);
        const QString path = urlPath(url);
        const QString nowAt = movedTo.isEmpty() ? path : QFileInfo(path).dir().filePath(movedTo);
        // Clears a "Renamed.pdf" left by an earlier row, so the checks see only this row's file.
        QFile::remove(nowAt);
        Fixtures::writeBytes(path, bytes);
        ShownPreview shown(url);
        QVERIFY(shown.opened);
        // Even the fixture whose page tree claims 100000 pages shows 3 in the view.
        QCOMPARE(shown.pdfView()->document()->pageCount(), 3);
        change(path);
        shown.tap("deleteButton");
        QVERIFY(shown.presented<UIAlertController>()->tapActionWithTitle("Current page"));
        // The delete lands in the file at its current path, its new name for the renamed row.
        QTRY_COMPARE(PDFDocument::fromPath(nowAt)->pageCount(), 2);
        QCOMPARE(PDFFixtures::pageTexts(Fixtures::readBytes(nowAt)).size(), 2);
        QCOMPARE(shown.pdfView()->document()->pageCount(), 2);
        QVERIFY(!shown.presented<UIAlertController>());
        // The old path exists only when the file was not renamed.
        QCOMPARE(QFile::exists(path), movedTo.isEmpty());
    }

    // A file that does not open shows no pages and says why in the console.
    void aFileThatDoesNotOpenSaysWhy() {
        const QUrl url = PreviewFixtures::document("Broken", 1);
        QFile file(urlPath(url));
        // Overwrites the document with bytes that start like a PDF but hold nothing.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("%PDF-1.7 this is no document");
        file.close();
        ConsoleCapture console;
        ShownPreview shown(url);
        QVERIFY(shown.opened);
        QVERIFY(!shown.pdfView()->document());
        // The console line names the path and the reason, word for word.
        QVERIFY2(console.lines().contains("The document could not be opened: " + urlPath(url) +
                                          ": the PDF is damaged or too costly to read"),
                 qPrintable(console.lines().join('\n')));
    }

    void printsAndSharesTheFile() {
        ShownPreview shown(PreviewFixtures::document("Printed", 2));
        QVERIFY(shown.opened);
        shown.tap("printButton");
        auto* controller = UIPrintInteractionController::sharedPrintController();
        QPrintDialog* panel = controller->printDialog();
        QVERIFY(panel && panel->isVisible());
        QCOMPARE(controller->printingItems(), QList<QUrl>{shown.url});
        // The print job is of photo output type and lets the user choose a number of copies.
        QCOMPARE(controller->printInfo()->outputType, UIPrintInfo::OutputType::photo);
        QVERIFY(controller->showsNumberOfCopies());
        // The dialog must belong to the preview's window, not float as a window of its own.
        QCOMPARE(panel->window()->parentWidget() ? panel->parentWidget()->window() : nullptr, &shown.window);
        controller->dismissAnimated(false);

        shown.tap("shareButton");
        auto* share = shown.presented<UIActivityViewController>();
        QVERIFY(share);
        QCOMPARE(share->activityItems(), QVariantList{QVariant(shown.url)});
        // The share sheet is anchored on toolbar item 2.
        QCOMPARE(shown.preview->shareSender.data(), shown.preview->toolbarItems().at(2));
    }

    // Printing to a file from the preview: the screen is covered while the document's own pages
    // are written, then the file holds their text.
    void printsTheDocumentItselfBehindTheOverlay() {
        ShownPreview shown(PreviewFixtures::document("Printed", 2));
        QVERIFY(shown.opened);
        // Clicks through the window so the real path from the click to the dialog runs.
        clickAtWindowPoint(shown.preview->view()->findChild<QToolButton*>("printButton"));
        QPrintDialog* panel = UIPrintInteractionController::sharedPrintController()->printDialog();
        QVERIFY(panel && panel->isVisible());
        auto* fileField = panel->findChild<QLineEdit*>("filename");
        QVERIFY(fileField);
        QTemporaryDir dir;
        const QString output = dir.filePath("printed.pdf");
        fileField->setText(output);
        auto* buttons = panel->findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        clickAtWindowPoint(buttons->button(QDialogButtonBox::Ok));
        // The overlay is up as soon as OK is clicked and goes once writing ends.
        QVERIFY(ProgressOverlay::isShownOn(shown.navigation->view()));
        QTRY_VERIFY(!ProgressOverlay::isShownOn(shown.navigation->view()));
        // No print failure message was raised.
        QVERIFY(!shown.window.findChild<QMessageBox*>("printFailureMessage"));
        QCOMPARE(PDFFixtures::pageTexts(Fixtures::readBytes(output)), (QStringList{"Page 1", "Page 2"}));
    }

    void markupIsSavedAsInkAndShownInThePreview() {
        ShownPreview shown(PreviewFixtures::document("Marked", 2));
        QVERIFY(shown.opened);
        const auto before = shown.pdfView()->document();
        shown.tap("drawButton");
        auto* editor = shown.presented<PencilKitViewController>();
        QVERIFY(editor);
        QCOMPARE(editor->modalPresentationStyle(), UIModalPresentationStyle::fullScreen);
        QVERIFY(editor->isEditing());
        QCOMPARE(editor->editingInteractionConfiguration(), UIEditingInteractionConfiguration::none);
        QCOMPARE(shown.preview->numberOfPreviewItemsInPreviewController(editor), 1);
        // Any index gives the shown file; 7 checks that the index is not used.
        QCOMPARE(shown.preview->previewControllerPreviewItemAtIndex(editor, 7), shown.url);
        QVERIFY(!editor->view()->findChild<QWidget*>("shareButton"));
        QTRY_VERIFY(editor->pdfView()->isVisible());

        MarkupCanvas* canvas = editor->markupCanvas();
        const QRect page = editor->pdfView()->currentPageFrame().toRect();
        drawStroke(canvas, page.center() - QPoint(60, 0), page.center() + QPoint(60, 30));
        QCOMPARE(canvas->strokes().size(), 1);
        // The system's undo keys do nothing in the editor; its own undo button does.
        QTest::keyClick(editor->view(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(canvas->strokes().size(), 1);
        QTest::mouseClick(editor->view()->findChild<QToolButton*>("undoButton"), Qt::LeftButton);
        QVERIFY(!canvas->hasStrokes());
        drawStroke(canvas, page.center() - QPoint(60, 0), page.center() + QPoint(60, 30));

        // Removes the thumbnail so the save must remake it.
        QVERIFY(QFile::remove(urlPath(LocalFileManager().thumbnailURL(shown.url))));
        QTest::mouseClick(editor->view()->findChild<QWidget*>("doneButton"), Qt::LeftButton);
        QVERIFY(hasInkWithAppearance(shown.url, 0));
        // Saving gives the view a new document object holding the ink.
        QTRY_VERIFY(shown.pdfView()->document() != before);
        QVERIFY(shown.pdfView()->document()->pageAtIndex(0)->annotationSubtypes().contains("Ink"));
        QVERIFY(hasThumbnail(shown.url));
        QTRY_VERIFY(!shown.preview->presentedViewController());
        // When TAVRICK_GRAB_DIR is set, screenshots of the preview, the editor and the editor
        // being cancelled are saved there.
        if (const QString dir = qEnvironmentVariable("TAVRICK_GRAB_DIR"); !dir.isEmpty()) {
            shown.window.grab().save(dir + "/preview.png");
            shown.tap("drawButton");
            auto* again = shown.presented<PencilKitViewController>();
            QTRY_VERIFY(again && again->pdfView()->isVisible());
            const QRect frame = again->pdfView()->currentPageFrame().toRect();
            drawStroke(again->markupCanvas(), frame.center() + QPoint(-80, 60), frame.center() + QPoint(70, 90));
            QTest::qWait(50);
            shown.window.grab().save(dir + "/editor.png");
            again->cancel();
            QTRY_VERIFY(shown.presented<UIAlertController>() || again->presentedViewController());
            shown.window.grab().save(dir + "/editor-cancel.png");
        }
    }

    // Marks made on the shown file are never saved over one another program put in its place.
    void markupIsNotSavedOverAnotherProgramsFile() {
        ShownPreview shown(PreviewFixtures::document("MarkedTheirs", 2));
        QVERIFY(shown.opened);
        shown.tap("drawButton");
        auto* editor = shown.presented<PencilKitViewController>();
        QVERIFY(editor);
        QTRY_VERIFY(editor->pdfView()->isVisible());
        const QRect page = editor->pdfView()->currentPageFrame().toRect();
        drawStroke(editor->markupCanvas(), page.center() - QPoint(60, 0), page.center() + QPoint(60, 30));
        const QByteArray theirs = PDFFixtures::textPDF({"Theirs 1", "Theirs 2"});
        // Another program replaces the shown file by rename while the marks are still unsaved.
        OtherPrograms::saveByRename(urlPath(shown.url), theirs);
        QTest::mouseClick(editor->view()->findChild<QWidget*>("doneButton"), Qt::LeftButton);
        auto* alert = qobject_cast<UIAlertController*>(editor->presentedViewController());
        QVERIFY(alert);
        // The save is refused with an alert on the editor, naming the replacement.
        QCOMPARE(alert->title(), QStringLiteral("Couldn\u2019t Save Markup"));
        QVERIFY2(alert->message().contains("replaced by another program"), qPrintable(alert->message()));
        QCOMPARE(Fixtures::readBytes(urlPath(shown.url)), theirs);
        // The file keeps the other program's bytes, and the strokes stay on the canvas so the
        // marks are not lost.
        QVERIFY(editor->markupCanvas()->hasStrokes());
    }

    void anEditedCopyReplacesTheFile() {
        ShownPreview shown(PreviewFixtures::document("Copied", 3));
        QVERIFY(shown.opened);
        const QUrl copy = PreviewFixtures::document("Copied-edit", 2);
        PencilKitViewController editor;
        // The two-page copy replaces the three-page file, and the view shows it.
        shown.preview->previewControllerDidSaveEditedCopyOfPreviewItem(&editor, shown.url, copy);
        QCOMPARE(texts(shown.url), QStringList({"Page 1", "Page 2"}));
        QCOMPARE(shown.pdfView()->document()->pageCount(), 2);
        // A copy that cannot be read changes nothing.
        shown.preview->previewControllerDidSaveEditedCopyOfPreviewItem(&editor, shown.url,
                                                                       QUrl::fromLocalFile("/nonexistent.pdf"));
        // Handing over an unreadable copy leaves the two-page file as it was.
        QCOMPARE(texts(shown.url).size(), 2);
    }
};

TAVRICK_TEST_MAIN(TestDocumentPreview)

#include "test_document_preview.moc"
