/*
 * Qt Test checks for the split screen and the fixed range screen, driven through a freshly
 * launched app with mouse clicks, key presses and accessibility queries. initTestCase writes the
 * source files once into a temporary folder, and each test starts with an empty app folder and a
 * new app. Outputs are checked by reading them back from the app folder: file names must match the
 * split naming pattern, and each page's width tells which source page it came from. Screens are
 * pushed onto the grid's navigation stack, so every test ends by checking which screen is on top.
 */
#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWindow>

#include "../app/AppFixture.h"
#include "../conversions/ConversionsFixture.h"
#include "../platform/pdf/HostilePDFs.h"
#include "app/TabBarVC.h"
#include "conversions/ConvertionsVC.h"
#include "documents/FileNaming.h"
#include "documents/LocalFileManager.h"
#include "pagetools/FixedRangePDFVC.h"
#include "pagetools/SplitPDFVC.h"
#include "platform/foundation/URL.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDocumentPickerViewController.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIStoryboard.h"
#include "platform/ui/UITextField.h"
#include "support/ConsoleCapture.h"
#include "support/PageWidths.h"
#include "support/TestMain.h"

namespace {

// Split outputs land in this folder. cleanPath makes it comparable as a plain path and usable with
// QFile and QDir.
QString appFolder() {
    return QDir::cleanPath(urlPath(LocalFileManager().rootFolderURL()));
}

// A PDF whose page i (from 0) is 100 + i points square, so every page shows where it came from.
QString writePagesPdf(const QString& path, int pages) {
    // The resolution of 72 makes one writer unit one point, so the sizes below are exact point
    // widths.
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF());
    // The first page takes the size set before the painter begins. Later sizes must be set before
    // each newPage call.
    writer.setPageSize(QPageSize(QSizeF(100, 100), QPageSize::Point));
    QPainter painter(&writer);
    for (int i = 0; i < pages; ++i) {
        if (i > 0) {
            // Page i becomes 100 + i points square. For example, i = 2 gives a 102-point page,
            // which pageNumbers reads back as page 3.
            writer.setPageSize(QPageSize(QSizeF(100 + i, 100 + i), QPageSize::Point));
            writer.newPage();
        }
        painter.drawText(10, 20, QString::number(i + 1));
    }
    return path;
}

// The page numbers (from 1) a document holds, read back from the page sizes.
QList<int> pageNumbers(const QString& path) {
    QList<int> numbers = pageWidths(path);
    // Undoes the 100 + i width with 1-based numbering: a 102-point page gives 102 − 99 = 3.
    for (int& number : numbers) number -= 99;
    return numbers;
}

QStringList documentsInAppFolder() {
    // Only files ending in .pdf are listed, sorted by name, so stray folders or other files do not
    // count as outputs.
    return QDir(appFolder()).entryList({"*.pdf"}, QDir::Files, QDir::Name);
}

// The documents of a split by their index: index -> page numbers. Every name must follow the rule.
QMap<int, QList<int>> splitDocuments() {
    // Names must be "PDF ", then digit groups of two, two and four, then a time of three two-digit
    // groups, then "-N.pdf". N is captured as the document's index.
    static const QRegularExpression rule(QStringLiteral(R"(^PDF \d\d:\d\d:\d{4} \d\d:\d\d:\d\d-(\d+)\.pdf$)"));
    QMap<int, QList<int>> parts;
    for (const QString& name : documentsInAppFolder()) {
        const QRegularExpressionMatch match = rule.match(name);
        // A single name that breaks the pattern turns the whole result into {-1: []}, so any
        // expected map fails the comparison instead of silently skipping the file.
        if (!match.hasMatch()) return {{-1, {}}};
        // insert replaces an existing key, so two files with the same index would leave only the
        // last name read.
        parts.insert(match.captured(1).toInt(), pageNumbers(appFolder() + "/" + name));
    }
    return parts;
}

bool showsSymbol(const UIButton* button, const char* symbol) {
    // Compares the rendered pixels of the button's icon with the named system image, because the
    // two image objects cannot be compared directly.
    return button->image().toImage() == UIImage::systemImageNamed(symbol).toImage();
}

UIAlertController* presentedAlert(UIViewController* screen) {
    // Null when nothing is presented or when the presented screen is not an alert. The tests poll
    // this with QTRY until an alert appears.
    return qobject_cast<UIAlertController*>(screen->presentedViewController());
}

}  // namespace

// Each test runs with its own LaunchedApp. The shared files written in initTestCase stay for the
// whole run because files_ owns their folder.
class SplitTest : public QObject {
    Q_OBJECT

    std::unique_ptr<LaunchedApp> app_;
    // Set in init after the tools tab is selected. Every screen helper pushes onto this screen's
    // navigation controller.
    ConvertionsVC* grid_ = nullptr;
    // The folder lives as long as the test object, so the fixture paths stay valid in every test.
    QTemporaryDir files_;
    // Filled once in initTestCase. The data functions read them, which is only safe because
    // initTestCase runs before any _data function.
    QString tenPages_, threePages_, emptyPdf_, brokenPdf_, lockedPdf_, deepTreePdf_;

    UINavigationController* navigation() const { return grid_->navigationController(); }

    // The split screen for the file, pushed on the tools tab as the grid does.
    SplitPDFVC* openSplitScreen(const std::optional<QString>& path) {
        // A nullopt path leaves fileurl unset. The "no file" rows use this to test a screen with
        // nothing to split.
        auto* screen = UIStoryboard::storyboardWithName("Main")->instantiate<SplitPDFVC>("SplitPDFVC");
        if (path) screen->fileurl = fileURLWithPath(*path);
        screen->setHidesBottomBarWhenPushed(true);
        navigation()->pushViewController(screen, true);
        return screen;
    }

    FixedRangePDFVC* openFixedRangeScreen(const std::optional<QString>& path) {
        SplitPDFVC* split = openSplitScreen(path);
        // The click on the fixed range panel pushes the next screen. qobject_cast gives null if
        // anything else ends up on top, so callers check with QVERIFY.
        QTest::mouseClick(split->fixedRangeView, Qt::LeftButton);
        return qobject_cast<FixedRangePDFVC*>(navigation()->topViewController());
    }

    static void type(UITextField* field, const QString& keys, bool replaceAll) {
        // Selecting first makes the typed keys replace the field's text. Without it they are
        // appended, so "2" after the default "1" becomes "12".
        if (replaceAll) field->selectAll();
        QTest::keyClicks(field, keys);
    }

private Q_SLOTS:
    void initTestCase() {
        // Animations are turned off for the whole run so pushes, pops and alerts finish without
        // waiting for animation time.
        View::setAnimationsEnabled(false);
        tenPages_ = writePagesPdf(files_.filePath("ten.pdf"), 10);
        threePages_ = writePagesPdf(files_.filePath("three.pdf"), 3);
        emptyPdf_ = files_.filePath("empty.pdf");
        // An empty PDFDocument gives a valid file with zero pages.
        QVERIFY(PDFDocument().writeToURL(fileURLWithPath(emptyPdf_)));
        brokenPdf_ = files_.filePath("broken.pdf");
        QFile broken(brokenPdf_);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // The file has a PDF header followed by text that is no PDF body, so it exists but cannot
        // be read as a document.
        broken.write("%PDF-1.7 this is no document");
        lockedPdf_ = files_.filePath("locked.pdf");
        QVERIFY(
            PDFDocument::fromPath(threePages_)->writeToURL(fileURLWithPath(lockedPdf_), PDFWriteOptions{"pw", "pw"}));
        deepTreePdf_ = files_.filePath("deep.pdf");
        QFile deep(deepTreePdf_);
        QVERIFY(deep.open(QIODevice::WriteOnly));
        // A page tree nested 20000 levels deep.
        deep.write(HostilePDFs::deepPageTree(20000));
    }

    void init() {
        // Both removals run before the app starts, so each launch finds no app folder.
        QFile::remove(appFolder());  // a test may leave a file in the folder's place
        QDir(appFolder()).removeRecursively();
        app_ = std::make_unique<LaunchedApp>();
        // Selects the first tab so that findChild below finds the grid whose navigation controller
        // the helpers use.
        app_->container()->findChild<TabBarVC*>()->setSelectedIndex(0);
        grid_ = app_->container()->findChild<ConvertionsVC*>();
        QVERIFY(grid_ && navigation());
    }

    // Destroying the app after each test makes init's folder removal and relaunch start clean.
    // Calling reset on an already empty pointer does nothing.
    void cleanup() { app_.reset(); }

    void splitsEveryPageIntoADocumentOfItsOwn() {
        SplitPDFVC* screen = openSplitScreen(threePages_);
        QCOMPARE(screen->navigationItem().title(), QStringLiteral("Split PDF"));
        QCOMPARE(screen->splitPDFBtn->title(), QStringLiteral("Split PDF"));
        QCOMPARE(View::layer(screen->splitPDFBtn).cornerRadius(), 7.0);
        QCOMPARE(screen->navigationItem().leftBarButtonItems().size(), 1);
        // The split button stays disabled until the extract-all toggle is switched on.
        QVERIFY(!screen->splitPDFBtn->isEnabled());

        QTest::mouseClick(screen->extractAllPagesSelectionBtn, Qt::LeftButton);
        QVERIFY(screen->isExtractPDFPages && screen->splitPDFBtn->isEnabled());
        QVERIFY(showsSymbol(screen->extractAllPagesSelectionBtn, "circle.inset.filled"));

        QTest::mouseClick(screen->splitPDFBtn, Qt::LeftButton);
        // The overlay is already visible when the click returns, so the split finishes later and
        // QTRY waits for its alert.
        QVERIFY(ProgressOverlay::isShownOn(screen->view()));
        QTRY_VERIFY(presentedAlert(screen));
        // The overlay is gone by the time the alert shows.
        QVERIFY(!ProgressOverlay::isShownOn(screen->view()));
        UIAlertController* alert = presentedAlert(screen);
        QCOMPARE(alert->title(), QStringLiteral("Successfull"));
        QCOMPARE(alert->message(), QStringLiteral("PDF split successfully."));
        // Three pages give three one-page documents, indexed 1 to 3 in page order.
        QCOMPARE(splitDocuments(), (QMap<int, QList<int>>{{1, {1}}, {2, {2}}, {3, {3}}}));

        QVERIFY(alert->tapActionWithTitle("OK"));
        // Answering the success alert pops the split screen back to the grid.
        QTRY_COMPARE(navigation()->topViewController(), grid_);
    }

    // The success alert holds the keyboard on its one button; Escape and Enter answer it.
    void theSuccessAlertAnswersTheKeyboard_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }

    void theSuccessAlertAnswersTheKeyboard() {
        QFETCH(int, key);
        QWindow* window = app_->window()->windowHandle();
        SplitPDFVC* screen = openSplitScreen(threePages_);
        QTest::mouseClick(screen->extractAllPagesSelectionBtn, Qt::LeftButton);
        QTest::mouseClick(screen->splitPDFBtn, Qt::LeftButton);
        QTRY_VERIFY(presentedAlert(screen));
        QWidget* ok = app_->window()->focusWidget();
        // The focus starts on the alert's button.
        QVERIFY(presentedAlert(screen)->view()->isAncestorOf(ok));
        // Tab does not move focus away from the single button.
        QTest::keyClick(window, Qt::Key_Tab);
        QCOMPARE(app_->window()->focusWidget(), ok);
        QTest::keyClick(window, Qt::Key(key));
        QTRY_COMPARE(navigation()->topViewController(), grid_);
    }

    // Escape is the custom back button of the screen; the grid, the root, stays.
    void escapeLeavesTheSplitScreen() {
        QWindow* window = app_->window()->windowHandle();
        openSplitScreen(threePages_);
        // The push must finish before Escape, or the key could reach the screen mid-transition.
        QTRY_VERIFY(!navigation()->isTransitioning());
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_COMPARE(navigation()->topViewController(), grid_);
        // A second Escape at the root must not pop the grid or change the stack.
        QTest::keyClick(window, Qt::Key_Escape);
        QCOMPARE(navigation()->topViewController(), grid_);
        QCOMPARE(navigation()->viewControllers().size(), 1);
    }

    void theGridTileSplitsThePickedCopy() {
        cleanup();  // the grid test launches its own app
        ToolsTab tools;
        QVERIFY(tools.tap(4, 0));
        QVERIFY(tools.picker());
        // Picking via the document picker makes the grid copy the file before opening the split
        // screen.
        tools.picker()->pickDocumentsAtURLs({fileURLWithPath(threePages_)});
        UINavigationController* navigation = tools.grid->navigationController();
        QTRY_VERIFY(qobject_cast<SplitPDFVC*>(navigation->topViewController()));
        auto* screen = qobject_cast<SplitPDFVC*>(navigation->topViewController());
        // The screen works on the copy named three.pdf in the documents directory, not on the
        // picked original.
        QCOMPARE(screen->fileurl, std::optional<QUrl>(appendingPathComponent(
                                      FileManager::defaultManager().documentDirectoryURL(), "three.pdf")));
        QTest::mouseClick(screen->extractAllPagesSelectionBtn, Qt::LeftButton);
        QTest::mouseClick(screen->splitPDFBtn, Qt::LeftButton);
        QTRY_VERIFY(presentedAlert(screen));
        QCOMPARE(splitDocuments(), (QMap<int, QList<int>>{{1, {1}}, {2, {2}}, {3, {3}}}));
        QVERIFY(presentedAlert(screen)->tapActionWithTitle("OK"));
        QTRY_COMPARE(navigation->topViewController(), tools.grid);
    }

    void splitButtonFollowsTheToggle() {
        SplitPDFVC* screen = openSplitScreen(threePages_);
        // Clicking the disabled button is a no-op.
        QTest::mouseClick(screen->splitPDFBtn, Qt::LeftButton);
        screen->splitIntoSinglePages();  // as if a disabled button got through
        // A reader hears the toggle as a check box, checked while it is on.
        QAccessibleInterface* toggle = QAccessible::queryAccessibleInterface(screen->extractAllPagesSelectionBtn);
        QCOMPARE(toggle->role(), QAccessible::CheckBox);
        QCOMPARE(toggle->text(QAccessible::Name), QStringLiteral("Extract all pages"));
        QVERIFY(toggle->state().checkable && !toggle->state().checked);
        QTest::mouseClick(screen->extractAllPagesSelectionBtn, Qt::LeftButton);
        QVERIFY(toggle->state().checked && screen->isExtractPDFPages);
        QTest::mouseClick(screen->extractAllPagesSelectionBtn, Qt::LeftButton);
        QVERIFY(!toggle->state().checked);
        QVERIFY(!screen->isExtractPDFPages && !screen->splitPDFBtn->isEnabled());
        QVERIFY(showsSymbol(screen->extractAllPagesSelectionBtn, "circle"));
        screen->splitIntoSinglePages();
        // The short wait lets queued work run, so the checks below would see a late overlay, alert
        // or file.
        QTest::qWait(50);
        QVERIFY(!ProgressOverlay::isShownOn(screen->view()));
        QVERIFY(!screen->presentedViewController());
        QVERIFY(documentsInAppFolder().isEmpty());
    }

    void filesWithoutPagesToSplit_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("alertTitle");
        // Nothing was split, so no success is claimed.
        QTest::newRow("no pages") << emptyPdf_ << "Some error occured";
        QTest::newRow("no PDF") << brokenPdf_ << "Some error occured";
        QTest::newRow("needs a password") << lockedPdf_ << "Some error occured";
        QTest::newRow("page tree too deep") << deepTreePdf_ << "Some error occured";
        // An empty path becomes nullopt below. The empty expected title means no alert at all.
        QTest::newRow("no file") << QString() << QString();
    }
    void filesWithoutPagesToSplit() {
        QFETCH(QString, file);
        QFETCH(QString, alertTitle);
        SplitPDFVC* screen = openSplitScreen(file.isEmpty() ? std::nullopt : std::optional<QString>(file));
        QTest::mouseClick(screen->extractAllPagesSelectionBtn, Qt::LeftButton);
        QTest::mouseClick(screen->splitPDFBtn, Qt::LeftButton);
        QTRY_VERIFY(!ProgressOverlay::isShownOn(screen->view()));
        QTest::qWait(50);
        // With no alert this compares an empty QString, which matches the "no file" row.
        QCOMPARE(presentedAlert(screen) ? presentedAlert(screen)->title() : QString(), alertTitle);
        QVERIFY(documentsInAppFolder().isEmpty());
        QCOMPARE(navigation()->topViewController(), screen);
    }

    void aTakenNameIsNeverReplaced() {
        const QDateTime now = QDateTime::currentDateTime();
        QStringList taken;
        for (int second = 0; second < 4; ++second) {
            // Four consecutive seconds are taken, so the split's name for document 1 collides
            // whatever second within them it is made in.
            taken.append(pdfFileName(1, now.addSecs(second)));
            QFile file(appFolder() + "/" + taken.last());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("keep");
        }
        SplitPDFVC* screen = openSplitScreen(writePagesPdf(files_.filePath("one.pdf"), 1));
        QTest::mouseClick(screen->extractAllPagesSelectionBtn, Qt::LeftButton);
        QTest::mouseClick(screen->splitPDFBtn, Qt::LeftButton);
        QTRY_VERIFY(presentedAlert(screen));

        QStringList added = documentsInAppFolder();
        for (const QString& name : std::as_const(taken)) {
            QFile file(appFolder() + "/" + name);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("keep"));
            // Removing the pre-made names leaves only what the split added.
            added.removeOne(name);
        }
        QCOMPARE(added.size(), 1);
        // Expects the split to add " (2)" before .pdf instead of overwriting a taken name.
        QVERIFY2(added.first().endsWith("-1 (2).pdf"), qPrintable(added.first()));
        QCOMPARE(pageNumbers(appFolder() + "/" + added.first()), QList<int>{1});
    }

    void aFailedWriteIsReportedAsAFailure() {
        const QString folder = appFolder();
        QDir(folder).removeRecursively();
        QFile blocker(folder);  // a file where the folder should be: nothing can go into it
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        SplitPDFVC* screen = openSplitScreen(threePages_);
        // Capture starts before the click, so the save errors the split logs are counted.
        ConsoleCapture console;
        QTest::mouseClick(screen->extractAllPagesSelectionBtn, Qt::LeftButton);
        QTest::mouseClick(screen->splitPDFBtn, Qt::LeftButton);
        QTRY_VERIFY(presentedAlert(screen));
        QCOMPARE(presentedAlert(screen)->title(), QStringLiteral("Some error occured"));
        // The reason is the message's detail.
        QVERIFY(presentedAlert(screen)->message().startsWith("Could not split pdf.\nThe file \u201CPDF "));
        QVERIFY(presentedAlert(screen)->message().endsWith("couldn\u2019t be saved: Not a directory."));
        // The three-page source gives three failed saves, each logged with its own "-N.pdf" name.
        QCOMPARE(console.lines()
                     .filter(QRegularExpression("^The file \u201CPDF .*-\\d\\.pdf\u201D couldn\u2019t be saved"))
                     .size(),
                 3);
        // The error alert's button is titled "Ok", not "OK" as on success. Dismissing it keeps the
        // split screen on top.
        QVERIFY(presentedAlert(screen)->tapActionWithTitle("Ok"));
        QTest::qWait(50);
        QCOMPARE(navigation()->topViewController(), screen);
    }

    void fixedRangePanelOpensForTheSameFile_data() {
        QTest::addColumn<bool>("toggleOn");
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("toggle off") << false << false;
        QTest::newRow("toggle on") << true << false;
        // Reaches the panel with Tab and opens it with Return instead of clicking.
        QTest::newRow("Tab to the panel, Enter") << false << true;
    }
    void fixedRangePanelOpensForTheSameFile() {
        QFETCH(bool, toggleOn);
        QFETCH(bool, byKeyboard);
        SplitPDFVC* split = openSplitScreen(tenPages_);
        if (toggleOn) QTest::mouseClick(split->extractAllPagesSelectionBtn, Qt::LeftButton);
        if (byKeyboard) {
            QWindow* window = app_->window()->windowHandle();
            QTRY_VERIFY(!navigation()->isTransitioning());
            // Up to six Tab presses, stopping once the panel has focus. The comparison after the
            // loop fails if it was never reached.
            for (int i = 0; i < 6 && app_->window()->focusWidget() != split->fixedRangeView; ++i)
                QTest::keyClick(window, Qt::Key_Tab);
            QCOMPARE(app_->window()->focusWidget(), split->fixedRangeView);
            QTest::keyClick(window, Qt::Key_Return);
        } else {
            QTest::mouseClick(split->fixedRangeView, Qt::LeftButton);
        }
        auto* screen = qobject_cast<FixedRangePDFVC*>(navigation()->topViewController());
        QVERIFY(screen);
        QCOMPARE(screen->fileurl, split->fileurl);
        QCOMPARE(screen->navigationItem().title(), QStringLiteral("Fixed Range"));
        // The range starts at "1", so ten pages give ten documents.
        QCOMPARE(screen->rangeTF->text(), QStringLiteral("1"));
        QCOMPARE(screen->totalPagesLbl->text(), QStringLiteral("Total PDF Pages = 10"));
        QCOMPARE(screen->pdfDocWillBeGeneratedLbl->text(), QStringLiteral("10 PDF documents will be generated"));
        QCOMPARE(View::layer(screen->splitDocView).cornerRadius(), 7.0);
    }

    void typedRangeSetsTheDocumentCount_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("replaceAll");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("rangeValue");
        QTest::addColumn<qint64>("documents");
        // The rows expect the page count divided by the range and rounded up: 10 pages at 3 gives
        // 3, 3, 3 and 1, which is 4 documents. A refused "0" leaves "1", and an emptied field
        // keeps the last value, 3. Non-digits after digits keep the digits' value. Twenty digits
        // leave rangeValue at 999999999999999999.
        QTest::newRow("3") << "3" << true << "3" << qint64(3) << qint64(4);
        QTest::newRow("5") << "5" << true << "5" << qint64(5) << qint64(2);
        QTest::newRow("more than the pages") << "20" << true << "20" << qint64(20) << qint64(1);
        QTest::newRow("plus sign") << "+4" << true << "+4" << qint64(4) << qint64(3);
        QTest::newRow("negative") << "-3" << true << "-3" << qint64(-3) << qint64(-2);
        QTest::newRow("lone 0 refused") << "0" << true << "1" << qint64(1) << qint64(10);
        QTest::newRow("2 after 1") << "2" << false << "12" << qint64(12) << qint64(1);
        QTest::newRow("all deleted") << "3\b" << true << "" << qint64(3) << qint64(4);
        QTest::newRow("not a number") << "3a" << true << "3a" << qint64(3) << qint64(4);
        QTest::newRow("digits out of range")
            << "99999999999999999999" << true << "99999999999999999999" << qint64(999999999999999999) << qint64(1);
    }
    void typedRangeSetsTheDocumentCount() {
        QFETCH(QString, keys);
        QFETCH(bool, replaceAll);
        QFETCH(QString, text);
        QFETCH(qint64, rangeValue);
        QFETCH(qint64, documents);
        FixedRangePDFVC* screen = openFixedRangeScreen(tenPages_);
        QVERIFY(screen);
        type(screen->rangeTF, keys, replaceAll);
        QCOMPARE(screen->rangeTF->text(), text);
        // rangeValue is the parsed range; fixedRange is the document count.
        QCOMPARE(screen->rangeValue, rangeValue);
        QCOMPARE(screen->fixedRange, documents);
        QCOMPARE(screen->pdfDocWillBeGeneratedLbl->text(),
                 QStringLiteral("%1 PDF documents will be generated").arg(documents));
        // A notification: spoken when the count changes.
        QAccessibleInterface* line = QAccessible::queryAccessibleInterface(screen->pdfDocWillBeGeneratedLbl);
        // The count label is reported as a notification whose name is its visible text.
        QCOMPARE(line->role(), QAccessible::Notification);
        QCOMPARE(line->text(QAccessible::Name), screen->pdfDocWillBeGeneratedLbl->text());
    }

    void splitsIntoFixedRangesAndReturnsToTheGrid() {
        FixedRangePDFVC* screen = openFixedRangeScreen(tenPages_);
        type(screen->rangeTF, "3", true);
        QTest::mouseClick(screen->fixedRangeBtn, Qt::LeftButton);
        // The overlay appears at once, as on the split screen.
        QVERIFY(ProgressOverlay::isShownOn(screen->view()));
        QTRY_VERIFY(presentedAlert(screen));
        QCOMPARE(presentedAlert(screen)->title(), QStringLiteral("Successfull"));
        // Ranges of three over ten pages: the last document holds page 10 alone.
        QCOMPARE(splitDocuments(), (QMap<int, QList<int>>{{1, {1, 2, 3}}, {2, {4, 5, 6}}, {3, {7, 8, 9}}, {4, {10}}}));
        QVERIFY(presentedAlert(screen)->tapActionWithTitle("OK"));
        QTRY_COMPARE(navigation()->topViewController(), grid_);
        // Success pops back to the grid with nothing left above it.
        QCOMPARE(navigation()->viewControllers().size(), 1);
    }

    void onePagePerDocumentByDefault() {
        FixedRangePDFVC* screen = openFixedRangeScreen(threePages_);
        // The untouched default range of 1 gives one page per document.
        QTest::mouseClick(screen->fixedRangeBtn, Qt::LeftButton);
        QTRY_VERIFY(presentedAlert(screen));
        QCOMPARE(splitDocuments(), (QMap<int, QList<int>>{{1, {1}}, {2, {2}}, {3, {3}}}));
    }

    void fixedRangeFailures_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("totalLabel");
        QTest::addColumn<QString>("countLabel");
        // Unreadable or missing files leave both labels with their storyboard text. An empty PDF
        // still shows a count of 0.
        const QString storyboardTotal = "Total PDF Pages";
        const QString storyboardCount = "PDF documents will be generated";
        QTest::newRow("negative range") << tenPages_ << "-3"
                                        << "Total PDF Pages = 10"
                                        << "-2 PDF documents will be generated";
        QTest::newRow("no pages") << emptyPdf_ << ""
                                  << "Total PDF Pages = 0"
                                  << "0 PDF documents will be generated";
        QTest::newRow("no PDF") << brokenPdf_ << "" << storyboardTotal << storyboardCount;
        QTest::newRow("no file") << QString() << "" << storyboardTotal << storyboardCount;
    }
    void fixedRangeFailures() {
        QFETCH(QString, file);
        QFETCH(QString, keys);
        QFETCH(QString, totalLabel);
        QFETCH(QString, countLabel);
        FixedRangePDFVC* screen = openFixedRangeScreen(file.isEmpty() ? std::nullopt : std::optional<QString>(file));
        QVERIFY(screen);
        // Empty keys skip typing, leaving the default range.
        if (!keys.isEmpty()) type(screen->rangeTF, keys, true);
        QCOMPARE(screen->totalPagesLbl->text(), totalLabel);
        QCOMPARE(screen->pdfDocWillBeGeneratedLbl->text(), countLabel);
        QTest::mouseClick(screen->fixedRangeBtn, Qt::LeftButton);
        QTRY_VERIFY(presentedAlert(screen));
        QCOMPARE(presentedAlert(screen)->title(), QStringLiteral("Some error occured"));
        // Here the message is exactly this text, with no appended reason.
        QCOMPARE(presentedAlert(screen)->message(), QStringLiteral("Could not split pdf."));
        QVERIFY(presentedAlert(screen)->tapActionWithTitle("Ok"));
        QTest::qWait(50);
        // After the error the fixed range screen stays on top and no file is written.
        QCOMPARE(navigation()->topViewController(), screen);
        QVERIFY(documentsInAppFolder().isEmpty());
    }
};

TAVRICK_TEST_MAIN(SplitTest)
#include "test_split.moc"
