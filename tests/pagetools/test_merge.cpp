/*
 * Tests the merge screen (SelectedFilesVC), opened from the home list of a launched app. Files are
 * picked into a list, reordered or deleted by mouse or keyboard, and merged into one PDF in the
 * app folder. The fixtures are square PDFs of different sizes and page counts, so the page widths
 * of a merged document show which file each page came from and in what order. Each slot clears the
 * app folder and launches the app anew. Failure slots check the toasts, console lines and review
 * requests, and that the screen stays open with nothing written.
 */
#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "../app/AppFixture.h"
#include "app/TabBarVC.h"
#include "documents/FileNaming.h"
#include "documents/HomeVC.h"
#include "documents/LocalFileManager.h"
#include "pagetools/SelectedFilesTableViewCell.h"
#include "pagetools/SelectedFilesVC.h"
#include "platform/foundation/URL.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/SKStoreReviewController.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "support/ConsoleCapture.h"
#include "support/PageWidths.h"
#include "support/TableGestures.h"
#include "support/TestMain.h"
#include "support/ToastTexts.h"
#include "support/UnreadableFile.h"

using namespace TableGestures;

namespace {

// Toast shown when a merge is asked for with fewer than two files.
const QString kTooFew = QStringLiteral("Please Select more then 1 PDFs to merge");

QString appFolder() {
    // Where merged documents are written; init removes it so each slot starts without documents.
    return QDir::cleanPath(urlPath(LocalFileManager().rootFolderURL()));
}

// A PDF whose pages are all `side` points square, so merged pages show where they came from.
QString writeSquarePdf(const QString& path, int side, int pages) {
    QPdfWriter writer(path);
    // At 72 dpi one device unit is one point, so the page size and the text position are both in
    // points.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(side, side), QPageSize::Point));
    // No margins, so each page is exactly side by side points.
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    for (int i = 0; i < pages; ++i) {
        // QPdfWriter starts on a page; newPage adds each page after the first.
        if (i > 0) writer.newPage();
        // Labels each page with its side and number, e.g. "300-2".
        painter.drawText(10, 20, QStringLiteral("%1-%2").arg(side).arg(i + 1));
    }
    return path;
}

// A file with a PDF header and nothing readable after it.
QString writeBrokenPdf(const QString& path) {
    QFile file(path);
    // Writes only when the file opens; the path is returned either way.
    if (file.open(QIODevice::WriteOnly)) file.write("%PDF-1.7 this is no document");
    return path;
}

QStringList documentsInAppFolder() {
    // Sorted by name; the slots that merge once expect a single entry here.
    return QDir(appFolder()).entryList({"*.pdf"}, QDir::Files, QDir::Name);
}

}  // namespace

// Each slot launches the app and opens the merge screen from home; picks_ and the three fixture
// paths last for the whole run.
class MergeTest : public QObject {
    Q_OBJECT

    std::unique_ptr<LaunchedApp> app_;
    HomeVC* home_ = nullptr;
    QTemporaryDir picks_;
    // Fixture paths: 200 points with 1 page, 300 with 2 pages, 400 with 3 pages.
    QString small_, medium_, large_;

    // The merge screen, opened from the home list as a person does.
    SelectedFilesVC* openMergeScreen() {
        QTest::mouseClick(home_->mergrPDFbtn, Qt::LeftButton);
        // The screen is presented by home, so it is home's presented controller; null if the click
        // presented nothing.
        return qobject_cast<SelectedFilesVC*>(home_->presentedViewController());
    }
    // "Select PDF", then the files chosen in the picker.
    static bool pick(SelectedFilesVC* screen, const QStringList& paths) {
        QTest::mouseClick(screen->selectPDFBtn, Qt::LeftButton);
        auto* picker = qobject_cast<UIDocumentPickerViewController*>(screen->presentedViewController());
        // Fails unless the picker allows several files, PDFs only, and shows as a form sheet.
        if (!picker || !picker->allowsMultipleSelection() || picker->documentTypes() != QStringList{UTType::pdf} ||
            picker->modalPresentationStyle() != UIModalPresentationStyle::formSheet) {
            return false;
        }
        QList<QUrl> urls;
        for (const QString& path : paths) urls.append(fileURLWithPath(path));
        picker->pickDocumentsAtURLs(urls);
        // Returns without waiting for the picker to go; callers wait with QTRY on the row count or
        // on the dismissal.
        return true;
    }
    static QStringList listedNames(SelectedFilesVC* screen) {
        QStringList names;
        for (const SelectedFile& file : screen->urlArays) names.append(file.displayName);
        return names;
    }

private Q_SLOTS:
    void initTestCase() {
        View::setAnimationsEnabled(false);
        // Written once for the whole run; picks_ lives as long as the test object.
        small_ = writeSquarePdf(picks_.filePath("small.pdf"), 200, 1);
        medium_ = writeSquarePdf(picks_.filePath("medium.pdf"), 300, 2);
        large_ = writeSquarePdf(picks_.filePath("large.pdf"), 400, 3);
    }

    void init() {
        // Cleared before launch so the home list starts empty.
        QDir(appFolder()).removeRecursively();
        app_ = std::make_unique<LaunchedApp>();
        home_ = app_->container()->findChild<HomeVC*>();
        QVERIFY(home_);
    }

    void cleanup() { app_.reset(); }

    void mergesInListOrderAfterAMoveAndADelete() {
        SelectedFilesVC* screen = openMergeScreen();
        QVERIFY(screen);
        // The table is in editing mode from the start, which gives each row the delete and reorder
        // controls used below.
        QVERIFY(screen->tableView->isEditing());
        QCOMPARE(View::layer(screen->mergePDFNow).cornerRadius(), 8.0);

        ConsoleCapture console;
        QVERIFY(pick(screen, {small_, medium_, large_}));
        QTRY_COMPARE(screen->tableView->numberOfRowsInSection(0), 3);
        QCOMPARE(listedNames(screen), (QStringList{"small.pdf", "medium.pdf", "large.pdf"}));
        const QString documents = urlPath(FileManager::defaultManager().documentDirectoryURL());
        // Picked files are copied into the documents folder, and the list holds the copies.
        QCOMPARE(screen->urlArays.at(0).fileURL, fileURLWithPath(documents + "/small.pdf"));

        auto* cell =
            qobject_cast<SelectedFilesTableViewCell*>(screen->tableView->cellForRowAtIndexPath(IndexPath::forRow(2)));
        QVERIFY(cell && cell->deleteControl() && cell->reorderControl());
        QCOMPARE(cell->fileNameLbl->text(), QStringLiteral("large.pdf"));

        // large.pdf moves from row 2 to row 0; the others shift down one.
        dragHandle(screen->tableView, 2, 0);  // the last row to the top
        QCOMPARE(listedNames(screen), (QStringList{"large.pdf", "small.pdf", "medium.pdf"}));

        // The second row's delete control, then the Delete button it reveals.
        cell =
            qobject_cast<SelectedFilesTableViewCell*>(screen->tableView->cellForRowAtIndexPath(IndexPath::forRow(1)));
        // Row 1 is now small.pdf; its delete control reveals a Delete action that removes it.
        QTest::mouseClick(cell->deleteControl(), Qt::LeftButton);
        QVERIFY(tapRevealedAction(screen->tableView, "Delete"));
        QCOMPARE(listedNames(screen), (QStringList{"large.pdf", "medium.pdf"}));
        QCOMPARE(console.lines().last(), QStringLiteral("delete button clicked at 0\\1"));

        const auto reviews = SKStoreReviewController::requests().size();
        // The merge finishes within the click: the document is on disk as soon as it returns.
        QTest::mouseClick(screen->mergePDFNow, Qt::LeftButton);
        const QStringList results = documentsInAppFolder();
        QCOMPARE(results.size(), 1);
        QVERIFY(results.first().startsWith("PDF "));
        // large.pdf's 3 pages of 400, then medium.pdf's 2 of 300: the merge follows the list as
        // edited.
        QCOMPARE(pageWidths(appFolder() + "/" + results.first()), (QList<int>{400, 400, 400, 300, 300}));
        // A successful merge asks for a review once.
        QCOMPARE(SKStoreReviewController::requests().size(), reviews + 1);
        QVERIFY(!ProgressOverlay::isShownOn(screen->view()));

        // The screen then dismisses itself and home lists the new document.
        QTRY_VERIFY(!home_->presentedViewController());
        QTRY_COMPARE(home_->viewModels.size(), 1);
        // The home entry's display name is the file name without ".pdf".
        QCOMPARE(home_->viewModels.first()->displayName + ".pdf", results.first());
        QVERIFY(View::isHidden(home_->covertedImageView));
    }

    // With the keyboard alone: Alt+Up moves the current row, the row's menu offers the moves
    // before Delete (also as the reader's actions), and the merge follows the new order.
    void theKeyboardReordersTheListAndTheMergeFollows() {
        SelectedFilesVC* screen = openMergeScreen();
        QVERIFY(pick(screen, {small_, medium_, large_}));
        QTRY_COMPARE(screen->tableView->numberOfRowsInSection(0), 3);
        QWindow* window = app_->window()->windowHandle();
        // Tabs up to 20 times until target has focus, and reports whether it got there.
        const auto tabTo = [this, window](QWidget* target) {
            for (int i = 0; i < 20 && app_->window()->focusWidget() != target; ++i)
                QTest::keyClick(window, Qt::Key_Tab);
            return app_->window()->focusWidget() == target;
        };
        QVERIFY(tabTo(screen->tableView));
        // End selects the last row, large.pdf; two Alt+Up move it from row 2 to row 0, and the
        // selection follows it.
        QTest::keyClick(window, Qt::Key_End);
        QTest::keyClick(window, Qt::Key_Up, Qt::AltModifier);
        QTest::keyClick(window, Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(listedNames(screen), (QStringList{"large.pdf", "small.pdf", "medium.pdf"}));
        QCOMPARE(screen->tableView->indexPathForSelectedRow(), IndexPath::forRow(0));
        QTest::keyClick(window, Qt::Key_Up, Qt::AltModifier);  // already first
        QCOMPARE(listedNames(screen), (QStringList{"large.pdf", "small.pdf", "medium.pdf"}));

        // Down selects row 1, small.pdf, whose accessible row offers Move down.
        QTest::keyClick(window, Qt::Key_Down);
        QAccessibleInterface* row = QAccessible::queryAccessibleInterface(screen->tableView)->focusChild();
        QVERIFY(row && row->actionInterface()->actionNames().contains("Move down"));
        // The menu key opens the row's actions menu, found by its object name.
        QTest::keyClick(window, Qt::Key_Menu);
        auto* menu = app_->window()->findChild<QMenu*>(QStringLiteral("rowActionsMenu"));
        QVERIFY(menu);
        QStringList titles;
        for (const QAction* action : menu->actions()) titles.append(action->text());
        QCOMPARE(titles, (QStringList{"Move up", "Move down", "Delete"}));
        // Down then Return chooses Move down, as the order afterwards shows: small.pdf goes below
        // medium.pdf.
        QTest::keyClick(window, Qt::Key_Down);
        QTest::keyClick(window, Qt::Key_Return);
        QCOMPARE(listedNames(screen), (QStringList{"large.pdf", "medium.pdf", "small.pdf"}));

        QVERIFY(tabTo(screen->mergePDFNow));
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_COMPARE(documentsInAppFolder().size(), 1);
        // 400 three times, 300 twice, then 200: the pages follow the final order.
        QCOMPARE(pageWidths(appFolder() + "/" + documentsInAppFolder().first()),
                 (QList<int>{400, 400, 400, 300, 300, 200}));
    }

    void sameFileTwiceGivesItsPagesTwice() {
        SelectedFilesVC* screen = openMergeScreen();
        ConsoleCapture console;
        QVERIFY(pick(screen, {medium_}));
        QTRY_VERIFY(!screen->presentedViewController());
        // The console says the file exists, yet a second row is still added, pointing at the same
        // copy.
        QVERIFY(pick(screen, {medium_}));
        QTRY_COMPARE(screen->tableView->numberOfRowsInSection(0), 2);
        QVERIFY(console.lines().contains("Already exists! Do nothing"));
        QCOMPARE(screen->urlArays.at(0).fileURL, screen->urlArays.at(1).fileURL);
        QTest::mouseClick(screen->mergePDFNow, Qt::LeftButton);
        // medium.pdf's 2 pages, twice over.
        QCOMPARE(pageWidths(appFolder() + "/" + documentsInAppFolder().value(0)), (QList<int>{300, 300, 300, 300}));
    }

    // Two different files that share a name, from two folders, in one pick or one after the
    // other: each keeps a copy of its own and gives its own pages.
    void sameNamedFilesGiveBothFilesPages_data() {
        QTest::addColumn<bool>("onePick");
        QTest::newRow("one pick") << true;
        QTest::newRow("two picks") << false;
    }
    void sameNamedFilesGiveBothFilesPages() {
        QFETCH(bool, onePick);
        QTemporaryDir folders;
        // Two folders, each holding a Scan.pdf of a different size and page count.
        QVERIFY(QDir().mkpath(folders.filePath("a")) && QDir().mkpath(folders.filePath("b")));
        const QString first = writeSquarePdf(folders.filePath("a/Scan.pdf"), 200, 1);
        const QString second = writeSquarePdf(folders.filePath("b/Scan.pdf"), 400, 2);
        SelectedFilesVC* screen = openMergeScreen();
        if (onePick) {
            QVERIFY(pick(screen, {first, second}));
        } else {
            QVERIFY(pick(screen, {first}));
            QTRY_VERIFY(!screen->presentedViewController());
            QVERIFY(pick(screen, {second}));
        }
        QTRY_COMPARE(screen->tableView->numberOfRowsInSection(0), 2);
        QCOMPARE(listedNames(screen), (QStringList{"Scan.pdf", "Scan.pdf"}));
        // Each row has its own copy, though both read Scan.pdf.
        QVERIFY(screen->urlArays.at(0).fileURL != screen->urlArays.at(1).fileURL);
        QTest::mouseClick(screen->mergePDFNow, Qt::LeftButton);
        // 200 from a/Scan.pdf, then 400 twice from b/Scan.pdf, in either kind of pick.
        QCOMPARE(pageWidths(appFolder() + "/" + documentsInAppFolder().value(0)), (QList<int>{200, 400, 400}));
    }

    void fewerThanTwoFilesOnlyShowsAToast_data() {
        // Only the number of entries matters; "one" picks small.pdf.
        QTest::addColumn<QStringList>("picked");
        QTest::newRow("none") << QStringList();
        QTest::newRow("one") << QStringList{"small"};
    }
    void fewerThanTwoFilesOnlyShowsAToast() {
        QFETCH(QStringList, picked);
        SelectedFilesVC* screen = openMergeScreen();
        if (!picked.isEmpty()) {
            QVERIFY(pick(screen, {small_}));
            QTRY_COMPARE(screen->tableView->numberOfRowsInSection(0), 1);
        }
        // With fewer than two files the click only shows the toast: list kept, screen open,
        // nothing written.
        QTest::mouseClick(screen->mergePDFNow, Qt::LeftButton);
        QVERIFY(Toast::visibleTexts().contains(kTooFew));
        QCOMPARE(screen->urlArays.size(), picked.size());
        QCOMPARE(home_->presentedViewController(), screen);
        QVERIFY(documentsInAppFolder().isEmpty());
    }

    void unreadableFileIsPassedOver() {
        const QString broken = writeBrokenPdf(picks_.filePath("broken.pdf"));
        SelectedFilesVC* screen = openMergeScreen();
        // The broken file sits between two readable ones.
        QVERIFY(pick(screen, {small_, broken, medium_}));
        QTRY_COMPARE(screen->tableView->numberOfRowsInSection(0), 3);
        QTest::mouseClick(screen->mergePDFNow, Qt::LeftButton);
        // Its pages are just missing: 200, then 300 twice.
        QCOMPARE(pageWidths(appFolder() + "/" + documentsInAppFolder().value(0)), (QList<int>{200, 300, 300}));
        QTRY_VERIFY(!home_->presentedViewController());
    }

    // A pick that cannot be taken in is not listed, and the person is told why instead of
    // seeing nothing happen.
    void unreadablePickIsReported_data() { UnreadableFile::addRows(); }
    void unreadablePickIsReported() {
        QFETCH(QString, kind);
        const QString path = picks_.filePath(
            QStringLiteral("unreadable-%1.pdf").arg(QString(QTest::currentDataTag()).replace(' ', '-')));
        // Skipped when the file cannot be made unreadable for the user running the tests.
        if (!UnreadableFile::make(kind, path)) QSKIP("this user can read any file");
        SelectedFilesVC* screen = openMergeScreen();
        QVERIFY(pick(screen, {small_, path}));
        QTRY_VERIFY(!Toast::visibleTexts().isEmpty());
        QVERIFY(Toast::visibleTexts().constLast().startsWith("The selected file could not be read.\n"));
        // Only the readable pick is listed.
        QTRY_COMPARE(screen->tableView->numberOfRowsInSection(0), 1);
        QCOMPARE(listedNames(screen), QStringList{QFileInfo(small_).fileName()});
    }

    // With no pages to put together there is nothing to save: no page-less document, and the toast
    // names the files as the trouble, not the saving.
    void noPagesToMergeIsAFailure() {
        const QString broken = writeBrokenPdf(picks_.filePath("broken.pdf"));
        const QString locked = picks_.filePath("locked.pdf");
        // A copy of small.pdf protected by a password, which the merge cannot open.
        QVERIFY(PDFDocument::fromPath(small_)->writeToURL(fileURLWithPath(locked), PDFWriteOptions{"pw", "pw"}));
        SelectedFilesVC* screen = openMergeScreen();
        QVERIFY(pick(screen, {broken, locked}));
        QTRY_COMPARE(screen->tableView->numberOfRowsInSection(0), 2);
        const auto reviews = SKStoreReviewController::requests().size();
        ConsoleCapture console;
        QTest::mouseClick(screen->mergePDFNow, Qt::LeftButton);
        // Each file's reason is a line of the detail and of the console.
        QVERIFY(aToastReads("The selected PDFs could not be read.\n", ": the PDF is locked"));
        // A header line and one line per file, so two files give two newlines.
        QCOMPARE(Toast::visibleTexts().first().count('\n'), 2);
        QVERIFY(!aToastReads("The merged PDF could not be saved.", ""));
        // One summary line and one line per file.
        QCOMPARE(console.lines().size(), 3);
        QCOMPARE(console.lines().first(), "None of the 2 files to merge could be read.");
        // The broken file's line names it.
        QVERIFY2(console.lines().at(1).contains("broken"), qPrintable(console.lines().at(1)));
        QVERIFY(!ProgressOverlay::isShownOn(screen->view()));
        // No review request when nothing is merged.
        QCOMPARE(SKStoreReviewController::requests().size(), reviews);
        // Gives a dismissal, if one were coming, time to happen before checking that the screen
        // stays.
        QTest::qWait(20);
        QCOMPARE(home_->presentedViewController(), screen);
        QVERIFY(documentsInAppFolder().isEmpty());
    }

    void mergeInTheSameSecondKeepsTheEarlierDocument() {
        // Whatever second the merge runs in, its name is taken already.
        const QDateTime now = QDateTime::currentDateTime();
        QDir().mkpath(appFolder());
        // The current second's name and the next one's are both taken, so the merge's own name
        // collides whichever of the two it runs in.
        const QStringList taken{pdfFileName(now), pdfFileName(now.addSecs(1))};
        for (const QString& name : taken) {
            QFile earlier(appFolder() + "/" + name);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier");
        }
        SelectedFilesVC* screen = openMergeScreen();
        QVERIFY(pick(screen, {small_, medium_}));
        QTRY_COMPARE(screen->tableView->numberOfRowsInSection(0), 2);
        QTest::mouseClick(screen->mergePDFNow, Qt::LeftButton);
        // Two earlier files plus the new one.
        QCOMPARE(documentsInAppFolder().size(), 3);
        for (const QString& name : taken) {
            QFile earlier(appFolder() + "/" + name);
            QVERIFY(earlier.open(QIODevice::ReadOnly));
            QCOMPARE(earlier.readAll(), QByteArray("earlier"));
        }
        // The new one takes the " (2)" suffix and holds small.pdf's page, then medium.pdf's two.
        const QStringList added = documentsInAppFolder().filter(" (2).pdf");
        QCOMPARE(added.size(), 1);
        QCOMPARE(pageWidths(appFolder() + "/" + added.first()), (QList<int>{200, 300, 300}));
    }

    void unwritableResultIsReportedAndTheScreenStays() {
        SelectedFilesVC* screen = openMergeScreen();
        QVERIFY(pick(screen, {small_, medium_}));
        QTRY_COMPARE(screen->tableView->numberOfRowsInSection(0), 2);
        // The app folder is a plain file, so nothing can be written into it.
        const QString folder = appFolder();
        // The folder is swapped for an empty plain file at the same path only after the files are
        // listed.
        QDir(folder).removeRecursively();
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        ConsoleCapture console;
        const auto reviews = SKStoreReviewController::requests().size();
        QTest::mouseClick(screen->mergePDFNow, Qt::LeftButton);
        // The toast gives the saving as the trouble and carries the system's reason.
        QVERIFY(aToastReads("The merged PDF could not be saved.\nThe file", "Not a directory."));
        QCOMPARE(console.lines().size(), 1);
        QVERIFY(console.lines().first().contains("couldn\u2019t be saved"));
        QVERIFY(!ProgressOverlay::isShownOn(screen->view()));
        QCOMPARE(SKStoreReviewController::requests().size(), reviews);
        QTest::qWait(20);
        QCOMPARE(home_->presentedViewController(), screen);
        // The list keeps both files.
        QCOMPARE(screen->urlArays.size(), 2);
        // Removed so later slots do not find a plain file where the folder goes.
        QFile::remove(folder);
    }

    void backAndCancelLeaveEverythingAsItWas() {
        SelectedFilesVC* screen = openMergeScreen();
        QTest::mouseClick(screen->selectPDFBtn, Qt::LeftButton);
        auto* picker = qobject_cast<UIDocumentPickerViewController*>(screen->presentedViewController());
        QVERIFY(picker);
        ConsoleCapture console;
        // Cancelling logs a line and lists nothing.
        picker->cancel();
        QTRY_COMPARE(console.lines(), QStringList{"view was cancelled"});
        QCOMPARE(screen->urlArays.size(), 0);
        QTRY_VERIFY(!screen->presentedViewController());
        // The back button, found by its object name, dismisses the screen without merging.
        QTest::mouseClick(screen->view()->findChild<UIButton*>("backBtn"), Qt::LeftButton);
        QTRY_VERIFY(!home_->presentedViewController());
        QVERIFY(documentsInAppFolder().isEmpty());
    }
};

// Runs the slots through the suite's shared test main.
TAVRICK_TEST_MAIN(MergeTest)
#include "test_merge.moc"
