/*
 * UI tests for the documents list in a launched app. Each test starts from an emptied app folder
 * and a fresh LaunchedApp, then writes PDFs into the folder. It makes HomeVC read them by
 * switching tabs (comeBack), calling fetchViewModels or posting ReloadViewModels. Checks read
 * HomeVC's viewModels, table cells and presented controllers. Swipes, right clicks and taps go
 * through the TableGestures helpers, and answers go through alert actions. init sets the
 * askOnSwipeDelete default to false, so only tests that set it see a confirmation.
 */
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include "../app/AppFixture.h"
#include "../platform/pdf/HostilePDFs.h"
#include "DocumentFixtures.h"
#include "app/AppDelegate.h"
#include "app/TabBarVC.h"
#include "common/AppIdentity.h"
#include "documents/DocumentPreviewViewController.h"
#include "documents/DocumentsTableViewCell.h"
#include "documents/HomeVC.h"
#include "documents/LocalFileManager.h"
#include "pagetools/SelectedFilesVC.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFOpenBudget.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITextField.h"
#include "support/TableGestures.h"
#include "support/TestMain.h"

using namespace TableGestures;

namespace {

// Every test writes into LocalFileManager's root folder, and init deletes it so each test starts
// with an empty list.
QString appFolder() {
    return urlPath(LocalFileManager().rootFolderURL());
}

// A document in the app folder with its thumbnail, as a tool leaves it.
QString addDocument(const QString& name, int pages = 1) {
    // "Alpha" becomes <root>/Alpha.pdf. Its thumbnail is made here, unlike
    // rowsKeepTheirOrderWhileTheirDocumentsAreRead, which writes bare PDFs so the list must make
    // the thumbnails itself.
    const QString path = appFolder() + QLatin1Char('/') + name + QStringLiteral(".pdf");
    Fixtures::writePdf(path, pages);
    LocalFileManager().generateThumbnail(fileURLWithPath(path));
    return path;
}

// Rows come back in the order HomeVC keeps its view models, without asking the table for cells, so
// this also works while cells are not laid out.
QStringList rowNames(HomeVC* home) {
    QStringList names;
    for (const auto& file : home->viewModels) names.append(file->displayName);
    return names;
}

}  // namespace

// home_ points into app_, so it is only valid between init and cleanup of the same test function.
class HomeListTest : public QObject {
    Q_OBJECT

    std::unique_ptr<LaunchedApp> app_;
    HomeVC* home_ = nullptr;

    UITableView* table() const { return home_->tableView; }
    // The documents tab becomes visible again, as after a tool or the other tab, and its list
    // has been read.
    void comeBack() {
        // The spy exists before the tabs switch, so a listingFinished sent during the switch is
        // still caught.
        QSignalSpy listed(home_, &HomeVC::listingFinished);
        auto* tabs = app_->container()->findChild<TabBarVC*>();
        // Selecting index 0 and then 2 leaves the documents tab and comes back to it, which makes
        // it list the folder again.
        tabs->setSelectedIndex(0);
        tabs->setSelectedIndex(2);
        QTRY_VERIFY(!listed.isEmpty());
    }
    // Only a presented UIAlertController counts; any other presented controller, or none, gives
    // nullptr.
    UIAlertController* shownAlert() const { return qobject_cast<UIAlertController*>(home_->presentedViewController()); }
    UIAlertController* openRenameAlert(int row) {
        // A 150-pixel swipe only reveals the row's actions. A swipe over 80% of the width, as in
        // swipeDelete, deletes at once. If no Rename action was revealed, no alert is looked for.
        swipeLeft(table(), row, 150);
        if (!tapRevealedAction(table(), "Rename")) return nullptr;
        return shownAlert();
    }

private Q_SLOTS:
    // With animations off, geometry, presentation and reveal checks read final states instead of
    // depending on animation timing.
    void initTestCase() { View::setAnimationsEnabled(false); }

    void init() {
        QDir(appFolder()).removeRecursively();
        UserDefaults::standard().setValue("askOnSwipeDelete", false);
        app_ = std::make_unique<LaunchedApp>();
        home_ = app_->container()->findChild<HomeVC*>();
        QVERIFY(home_);
        QVERIFY(home_->isVisible());
        // covertedImageView is the empty-state picture. Waiting for it means the first listing of
        // the empty folder ended before the test acts.
        QTRY_VERIFY(!View::isHidden(home_->covertedImageView));  // the empty folder is listed
    }

    void cleanup() { app_.reset(); }

    void listsNewestFirstAndShowsEmptyState() {
        QCOMPARE(table()->numberOfRowsInSection(0), 0);
        QVERIFY(!View::isHidden(home_->covertedImageView));
        QVERIFY(!home_->covertedImageView->image().isNull());

        addDocument("Alpha", 2);
        // The pause gives Zeta a later modification time than Alpha, so newest first lists Zeta,
        // then Alpha.
        QThread::msleep(30);
        addDocument("Zeta", 1);
        comeBack();
        QCOMPARE(rowNames(home_), (QStringList{"Zeta", "Alpha"}));
        QVERIFY(View::isHidden(home_->covertedImageView));
        // Row 1 is Alpha, the older of the two.
        auto* cell = qobject_cast<DocumentsTableViewCell*>(table()->cellForRowAtIndexPath(IndexPath::forRow(1)));
        QVERIFY(cell);
        QCOMPARE(cell->nameLabel->text(), QStringLiteral("Alpha"));
        QCOMPARE(cell->dateLabel->text(), QStringLiteral("Today"));
        QCOMPARE(cell->pageLabel->text(), QStringLiteral("2 pages"));
        QVERIFY(!cell->thumbnailImageView->image().isNull());
        // Rows are 96 high; theListEndsAtItsLastRow counts on the same height.
        QCOMPARE(table()->rectForRowAtIndexPath(IndexPath::forRow(0)).height(), 96.0);

        addDocument("Newest");
        // This time a posted notification triggers the reload instead of a tab switch. It finishes
        // asynchronously, hence QTRY.
        NotificationCenter::defaultCenter().post("ReloadViewModels");
        QTRY_COMPARE(rowNames(home_).first(), QStringLiteral("Newest"));
    }

    void rowsKeepTheirOrderWhileTheirDocumentsAreRead() {
        // Documents another program left: none has a thumbnail yet.
        QStringList newestFirst;
        // Doc 1 through Doc 5 are written 15 ms apart with 1 to 5 pages. Prepending gives Doc 5,
        // Doc 4, …, Doc 1, which is newest first.
        for (int pages = 1; pages <= 5; ++pages) {
            const QString name = QStringLiteral("Doc %1").arg(pages);
            Fixtures::writePdf(appFolder() + QLatin1Char('/') + name + QStringLiteral(".pdf"), pages);
            newestFirst.prepend(name);
            QThread::msleep(15);
        }
        QList<QStringList> orders;  // the rows at every turn of the event loop while they fill in
        QTimer watch;
        // A zero-interval timer takes a snapshot of the rows at each event-loop turn while
        // comeBack waits. Every non-empty snapshot must already equal the final order, so filling
        // in pages and thumbnails never reorders rows.
        connect(&watch, &QTimer::timeout, this, [&] { orders.append(rowNames(home_)); });
        watch.start(0);
        comeBack();
        watch.stop();
        QCOMPARE(rowNames(home_), newestFirst);
        for (const QStringList& order : orders) {
            if (!order.isEmpty()) QCOMPARE(order, newestFirst);
        }
        for (int row = 0; row < newestFirst.size(); ++row) {
            auto* cell = qobject_cast<DocumentsTableViewCell*>(table()->cellForRowAtIndexPath(IndexPath::forRow(row)));
            QVERIFY(cell);
            // Row 0 is Doc 5 with 5 pages, so row r shows 5 - r pages. The thumbnails exist
            // although none were written, so listing made them.
            QCOMPARE(cell->pageLabel->text(), QStringLiteral("%1 pages").arg(5 - row));
            QVERIFY(!cell->thumbnailImageView->image().isNull());
        }
    }

    void aNewerRefreshSupersedesTheOlder() {
        QStringList kept;
        // There are 24 documents of 30 pages each. Odd indices are kept (Doc 01, Doc 03, … Doc
        // 23). Zero padding makes the sorted names match the order they were appended to kept.
        for (int i = 0; i < 24; ++i) {
            const QString name = QStringLiteral("Doc %1").arg(i, 2, 10, QLatin1Char('0'));
            Fixtures::writePdf(appFolder() + QLatin1Char('/') + name + QStringLiteral(".pdf"), 30);
            if (i % 2) kept.append(name);
        }
        home_->fetchViewModels();
        // Once the first refresh has rows, the even-numbered files are deleted while it is still
        // reading. The second refresh from comeBack should then list only the 12 that are left.
        QTRY_VERIFY(!home_->viewModels.isEmpty());  // its rows are in; their documents are being read
        for (int i = 0; i < 24; i += 2)
            QFile::remove(appFolder() + QStringLiteral("/Doc %1.pdf").arg(i, 2, 10, QLatin1Char('0')));
        comeBack();
        // Late results from the first refresh may arrive during this wait. They must not bring
        // back deleted rows or change page counts. Names are sorted because only the set is
        // checked here.
        QTest::qWait(50);  // anything the older refresh still sends
        QStringList names = rowNames(home_);
        names.sort();
        QCOMPARE(names, kept);
        for (const auto& file : home_->viewModels) QCOMPARE(file->pagesCount, QStringLiteral("30 pages"));
    }

    // Files made to hang, crash or exhaust a reader lie among normal documents: the list still
    // shows every row, reads every normal document, and each hostile one ends within the open
    // budget instead of stopping the others. A valid document whose first page is slow to draw
    // is listed with its pages, without a picture, and opens.
    void hostileDocumentsNeitherStopNorHideTheOthers() {
        // Short open and draw limits make each hostile file use up its budget quickly. The
        // defaults are set back once listing ends, before Slow is opened below.
        PDFOpenBudget::setTimeLimit(std::chrono::milliseconds(1500));
        PDFOpenBudget::setDrawTimeLimit(std::chrono::milliseconds(500));
        const QList<std::pair<QString, QByteArray>> hostile{
            {"Deep 1025", HostilePDFs::deepPageTree(1025)}, {"Deep 20000", HostilePDFs::deepPageTree(20000)},
            {"Cycle", HostilePDFs::cyclicPageTree()},       {"Slow", HostilePDFs::slowToDraw(12, 10)},
            {"Wide", HostilePDFs::widePageTree(100000)},
        };
        // Five hostile files and two normal ones give seven rows in all.
        for (const auto& [name, bytes] : hostile) Fixtures::writeBytes(appFolder() + "/" + name + ".pdf", bytes);
        Fixtures::writePdf(appFolder() + "/Normal A.pdf", 2);
        Fixtures::writePdf(appFolder() + "/Normal B.pdf", 3);

        QSignalSpy listed(home_, &HomeVC::listingFinished);
        home_->fetchViewModels();
        // All seven rows must appear before any document is read; finishing the whole listing may
        // take up to a minute.
        QTRY_COMPARE(rowNames(home_).size(), hostile.size() + 2);  // every row, before any is read
        QTRY_VERIFY_WITH_TIMEOUT(!listed.isEmpty(), 60000);
        PDFOpenBudget::setTimeLimit(defaultPDFOpenTimeLimit);
        PDFOpenBudget::setDrawTimeLimit(defaultPDFDrawTimeLimit);
        // Looks a row up by display name and gives nullptr if it is absent, so QVERIFY(row)
        // reports a missing row.
        const auto rowNamed = [&](const QString& name) {
            const auto row = std::find_if(home_->viewModels.cbegin(), home_->viewModels.cend(),
                                          [&](const auto& file) { return file->displayName == name; });
            return row == home_->viewModels.cend() ? nullptr : *row;
        };
        for (const auto& [name, pages] : {std::pair{"Normal A", 2}, std::pair{"Normal B", 3}}) {
            const auto row = rowNamed(name);
            QVERIFY(row);
            QCOMPARE(row->pagesCount, QStringLiteral("%1 pages").arg(pages));
            // Each normal document gets a thumbnail file on disk during listing.
            QVERIFY(QFile::exists(urlPath(LocalFileManager().thumbnailURL(row->fileURL))));
        }
        const auto slow = rowNamed("Slow");
        QVERIFY(slow);
        QCOMPARE(slow->pagesCount, QStringLiteral("10 pages"));
        // Slow keeps its page count but gets no thumbnail file. Opening it afterwards, under the
        // default limits, still yields all 10 pages.
        QVERIFY(!QFile::exists(urlPath(LocalFileManager().thumbnailURL(slow->fileURL))));
        const auto opened = PDFDocument::fromURL(slow->fileURL);
        QVERIFY(opened);
        QCOMPARE(opened->pageCount(), 10);
        QCOMPARE(rowNames(home_).size(), hostile.size() + 2);
    }

    void theListEndsAtItsLastRow() {
        for (int i = 0; i < 12; ++i) addDocument(QStringLiteral("Doc %1").arg(i));
        comeBack();
        // Twelve rows of 96 make 1152 pixels. The scroll maximum is that height minus the viewport
        // height, so there is no spare space below the last row.
        QCOMPARE(table()->verticalScrollBar()->maximum(), 12 * 96 - table()->viewport()->height());
    }

    // The line below a row runs from beside the thumbnail to the row's end, at the phone's width
    // and at a wider window's.
    void rowSeparatorsRunUnderTheTextToTheRowsEnd_data() {
        // Each data row runs the separator check at one window width, either 390 or 560.
        QTest::addColumn<int>("windowWidth");
        QTest::newRow("phone") << 390;
        QTest::newRow("wide") << 560;
    }
    void rowSeparatorsRunUnderTheTextToTheRowsEnd() {
        QFETCH(int, windowWidth);
        addDocument(QStringLiteral("First"));
        addDocument(QStringLiteral("Second"));
        // Only the width changes; the height stays 844 for both cases.
        app_->window()->resize(windowWidth, 844);
        comeBack();
        UITableViewCell* cell = table()->cellForRowAtIndexPath(IndexPath::forRow(0));
        QVERIFY(cell);
        // The cell's rectangle is mapped into window coordinates so the grab covers exactly that
        // row.
        const QRect inWindow(cell->mapTo(app_->window(), QPoint(0, 0)), cell->size());
        const QImage row = app_->window()->grab(inWindow).toImage();
        // A pixel in the bottom line that differs from the one 3 pixels above means a separator is
        // drawn at x. None should be drawn at x = 4, and one should be drawn from kSeparatorInset
        // + 4 out to width - 2.
        const auto lined = [&row](int x) {
            return row.pixelColor(x, row.height() - 1) != row.pixelColor(x, row.height() - 4);
        };
        QVERIFY(!lined(4));
        QVERIFY(lined(int(DocumentsTableViewCell::kSeparatorInset) + 4));
        QVERIFY(lined(row.width() - 2));
    }

    // In the narrowest window a long name takes two lines at most, all of them shown in full
    // above the date.
    void aLongNameLeavesRoomForTheDate() {
        addDocument(QStringLiteral("Invoice March 2024 with a rather long name that goes on and on and on"));
        // 320 is the narrowest width tested, which forces the long name to wrap.
        app_->window()->resize(320, 600);
        comeBack();
        auto* cell = qobject_cast<DocumentsTableViewCell*>(table()->cellForRowAtIndexPath(IndexPath::forRow(0)));
        QVERIFY(cell);
        // QTRY lets layout settle after the resize before the name and date are compared.
        QTRY_VERIFY(cell->nameLabel->geometry().bottom() < cell->dateLabel->geometry().top());
        UILabel* name = cell->nameLabel;
        // A height at least the label's heightForWidth means every wrapped line fits. The next
        // check caps it at two line spacings plus 2 pixels of slack.
        QVERIFY(name->heightForWidth(name->width()) <= name->height());
        QVERIFY(name->height() <= 2 * name->fontMetrics().lineSpacing() + 2);
        QVERIFY(cell->pageLabel->geometry().bottom() <= cell->contentView()->height());
    }

    void swipeDelete_data() {
        QTest::addColumn<bool>("ask");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("deleted");
        // "at once" deletes without asking, "confirmed" deletes after "Yes, delete!", and
        // "cancelled" keeps the file.
        QTest::newRow("at once") << false << QString() << true;
        QTest::newRow("confirmed") << true << "Yes, delete!" << true;
        QTest::newRow("cancelled") << true << "Cancel" << false;
    }
    void swipeDelete() {
        QFETCH(bool, ask);
        QFETCH(QString, answer);
        QFETCH(bool, deleted);
        UserDefaults::standard().setValue("askOnSwipeDelete", ask);
        addDocument("Keep");
        QThread::msleep(30);
        const QString doomed = addDocument("Doomed");
        comeBack();
        QCOMPARE(rowNames(home_), (QStringList{"Doomed", "Keep"}));

        // Eighty percent of the viewport width is a full swipe, which deletes directly or asks
        // first, as askOnSwipeDelete says.
        swipeLeft(table(), 0, table()->viewport()->width() * 0.8);  // a full swipe
        if (ask) {
            QTRY_VERIFY(shownAlert());
            QCOMPARE(shownAlert()->title(), appDisplayName());
            QCOMPARE(shownAlert()->message(), QStringLiteral("Are you sure you want to delete this document?"));
            // While the alert is up the file is still there; deletion waits for the answer.
            QVERIFY(QFileInfo::exists(doomed));
            QVERIFY(shownAlert()->tapActionWithTitle(answer));
        }
        QCOMPARE(QFileInfo::exists(doomed), !deleted);
        // The thumbnail is removed together with its document, and kept when the deletion is
        // cancelled.
        QCOMPARE(QFileInfo::exists(urlPath(LocalFileManager().thumbnailURL(fileURLWithPath(doomed)))), !deleted);
        QCOMPARE(rowNames(home_), deleted ? QStringList{"Keep"} : (QStringList{"Doomed", "Keep"}));
        QCOMPARE(table()->numberOfRowsInSection(0), deleted ? 1 : 2);
        // After either answer no row stays revealed, and the empty state stays hidden because Keep
        // remains.
        QVERIFY(!table()->indexPathForRevealedRow().isValid());
        QVERIFY(View::isHidden(home_->covertedImageView));
    }

    void deletingADocumentThatLeftTheFolderRemovesItsRow() {
        addDocument("Keep");
        QThread::msleep(30);
        const QString gone = addDocument("Gone");
        comeBack();
        // The file is removed behind the list's back. A full swipe must still drop its row and
        // leave no thumbnail behind.
        QVERIFY(QFile::remove(gone));
        swipeLeft(table(), 0, table()->viewport()->width() * 0.8);  // a full swipe
        QCOMPARE(rowNames(home_), QStringList{"Keep"});
        QVERIFY(!QFileInfo::exists(urlPath(LocalFileManager().thumbnailURL(fileURLWithPath(gone)))));
    }

    void deletingTheLastRowFromTheMenuShowsTheEmptyState() {
        const QString only = addDocument("Only");
        comeBack();
        rightClick(table(), 0);
        // The context menu is found by its object name under the table's window.
        auto* menu = table()->window()->findChild<QMenu*>("rowActionsMenu");
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), 2);
        // Delete, destructive, comes last and is not preselected.
        QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("Rename"));
        QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("Delete"));
        // Rename is the active action, so the destructive Delete is never the default.
        QCOMPARE(menu->activeAction(), menu->actions().at(0));
        menu->actions().at(1)->trigger();
        QVERIFY(!QFileInfo::exists(only));
        QCOMPARE(table()->numberOfRowsInSection(0), 0);
        // Once the last row is gone, the empty-state picture shows again.
        QVERIFY(!View::isHidden(home_->covertedImageView));
    }

    void swipeRevealsDeleteThenRename() {
        addDocument("Doc");
        comeBack();
        swipeLeft(table(), 0, 150);
        QCOMPARE(table()->indexPathForRevealedRow(), IndexPath::forRow(0));
        const QList<QAbstractButton*> buttons = table()->revealedActionButtons();
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(buttons.at(0)->text(), QStringLiteral("Delete"));
        QCOMPARE(buttons.at(1)->text(), QStringLiteral("Rename"));
        // Delete has the larger left edge, so it sits at the row's trailing edge, with Rename
        // inside it.
        QVERIFY(buttons.at(0)->geometry().left() > buttons.at(1)->geometry().left());  // Delete at the edge
        // A tap on the revealed row closes it and opens nothing.
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, rowCenter(table(), 0).toPoint() - QPoint(200, 0));
        QVERIFY(!table()->indexPathForRevealedRow().isValid());
        QCOMPARE(home_->navigationController()->viewControllers().size(), 1);
    }

    void renameActionFollowsTheTypedName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enabled");
        // Rename stays disabled for the unchanged name and for names made only of whitespace, the
        // em space included. Surrounding spaces around real text are allowed.
        QTest::newRow("unchanged") << "Report" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("spaces") << "   " << false;
        QTest::newRow("tabs and spaces") << "\t \t" << false;
        QTest::newRow("em space") << QString(QChar(0x2003)) << false;
        QTest::newRow("new name") << "Invoice" << true;
        QTest::newRow("spaces around") << " Invoice " << true;
    }
    void renameActionFollowsTheTypedName() {
        QFETCH(QString, typed);
        QFETCH(bool, enabled);
        addDocument("Report");
        comeBack();
        UIAlertController* alert = openRenameAlert(0);
        QVERIFY(alert);
        QCOMPARE(alert->title(), QStringLiteral("Rename document"));
        QCOMPARE(alert->actions().size(), 2);
        UITextField* field = alert->textFields().first();
        QCOMPARE(field->text(), QStringLiteral("Report"));
        QCOMPARE(field->placeholder(), QStringLiteral("Report"));
        // The field starts with the current name, so Rename starts disabled.
        QVERIFY(!alert->actions().first()->isEnabled());
        field->selectAll();
        // Typing X first means even the "unchanged" case reaches "Report" through an edit, so the
        // button must re-evaluate rather than keep its first state.
        QTest::keyClick(field, Qt::Key_X);  // something else first, so every case is a change
        field->selectAll();
        field->insert(typed);
        QCOMPARE(alert->actions().first()->isEnabled(), enabled);
    }

    void renameKeepsSurroundingSpaces() {
        const QString old = addDocument("Report");
        comeBack();
        UIAlertController* alert = openRenameAlert(0);
        QVERIFY(alert);
        UITextField* field = alert->textFields().first();
        field->clear();
        // keyClicks types character by character; the spaces are kept in the new file name "
        // Invoice .pdf".
        QTest::keyClicks(field, " Invoice ");
        QVERIFY(alert->tapActionWithTitle("Rename"));
        QVERIFY(!QFileInfo::exists(old));
        QVERIFY(QFileInfo::exists(appFolder() + "/ Invoice .pdf"));
        QTRY_COMPARE(rowNames(home_), QStringList{" Invoice "});
    }

    void renameOntoATakenNameChangesNothing() {
        const QString first = addDocument("First", 1);
        QThread::msleep(30);
        const QString second = addDocument("Second", 2);
        comeBack();
        UIAlertController* alert = openRenameAlert(0);
        QVERIFY(alert);
        // Row 0 is Second, the newer one. Renaming it to First, which is taken, must leave both
        // files as they were: page counts 1 and 2 show that neither was overwritten. No alert is
        // shown after the wait.
        alert->textFields().first()->setText("First");
        QVERIFY(alert->tapActionWithTitle("Rename"));
        QCOMPARE(PDFDocument::fromPath(first)->pageCount(), 1);
        QCOMPARE(PDFDocument::fromPath(second)->pageCount(), 2);
        QCOMPARE(rowNames(home_), (QStringList{"Second", "First"}));
        QTest::qWait(20);
        QVERIFY(!home_->presentedViewController());  // no message
    }

    void rowTapPushesThePreview() {
        addDocument("Older");
        QThread::msleep(30);
        addDocument("Tapped");
        comeBack();
        // Row 0 is Tapped, the newest document.
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, rowCenter(table(), 0).toPoint());
        UINavigationController* navigation = home_->navigationController();
        QTRY_COMPARE(navigation->viewControllers().size(), 2);
        auto* preview = qobject_cast<DocumentPreviewViewController*>(navigation->topViewController());
        QVERIFY(preview);
        // The preview gets the same view model that backs row 0, and indexPathRow records the
        // tapped row.
        QCOMPARE(preview->file, home_->viewModels.at(0));
        QVERIFY(preview->hidesBottomBarWhenPushed());
        QCOMPARE(home_->indexPathRow, 0);
    }

    void menuAndMergeButtons() {
        // The first left bar item's custom view is a button that shows the side menu.
        // hideMenu(false) closes it again before the merge button is tested.
        UIBarButtonItem* item = home_->navigationItem().leftBarButtonItems().value(0);
        QVERIFY(item && item->customView());
        QTest::mouseClick(qobject_cast<UIButton*>(item->customView()), Qt::LeftButton);
        QTRY_VERIFY(app_->container()->isLeftMenuVisible());
        app_->container()->hideMenu(false);

        QCOMPARE(home_->mergrPDFbtn->title(), QStringLiteral("Merge PDF"));
        QTest::mouseClick(home_->mergrPDFbtn, Qt::LeftButton);
        // The Merge PDF button presents SelectedFilesVC full screen instead of pushing it.
        auto* merge = qobject_cast<SelectedFilesVC*>(home_->presentedViewController());
        QVERIFY(merge);
        QCOMPARE(merge->modalPresentationStyle(), UIModalPresentationStyle::fullScreen);
    }
};

TAVRICK_TEST_MAIN(HomeListTest)
#include "test_home_list.moc"
