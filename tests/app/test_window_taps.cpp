/*
 * Drives the launched app through real window taps at phone size and checks what each tap reaches.
 * The taps cover the home screen's merge button, the tiles and titles of the tools grid, and
 * points around the tab bar's raised middle button. TappedApp resizes the window, finds the tab
 * controller and its bar, and lets queued events run before any tap. showTools switches to the
 * tools tab and waits for the grid's five sections. MiddleButtonPosts counts MiddleButtonTapped
 * notifications, so each test can tell whether a tap went to the middle button instead of its
 * target. Animations are switched off once, before any test runs.
 */
#include <QScrollBar>
#include <QTest>

#include "AppFixture.h"
#include "app/AppTabBar.h"
#include "app/TabBarVC.h"
#include "conversions/ConvertionsCell.h"
#include "conversions/ConvertionsVC.h"
#include "documents/HomeVC.h"
#include "pagetools/SelectedFilesVC.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIDocumentPickerViewController.h"
#include "platform/ui/UILabel.h"
#include "support/TestMain.h"
#include "support/WindowTaps.h"

using namespace WindowTaps;

namespace {

// The launched app in its phone-sized window, tapped through the window as a person would.
struct TappedApp {
    // Declared first, so it is built before the constructor body reads its container; tabs and bar
    // point into widgets it owns and are valid only while it lives.
    LaunchedApp app;
    TabBarVC* tabs = nullptr;
    AppTabBar* bar = nullptr;

    TappedApp() {
        // A 390 by 844 window gives the phone-sized layout that the grid counts and the bar points
        // below are written for.
        app.window()->resize(390, 844);
        tabs = app.container()->findChild<TabBarVC*>();
        bar = tabs->appTabBar();
        // Lets queued layout and show events run, so widgets have their geometry before the first
        // position is read or tapped.
        QCoreApplication::processEvents();
    }
    QWidget* window() const { return app.window(); }
    // The tools tab, once its grid is filled and nothing queued is left to change it.
    ConvertionsVC* showTools() {
        tabs->setSelectedIndex(0);
        auto* grid = app.container()->findChild<ConvertionsVC*>();
        // Returns null if the grid does not reach five sections within qWaitFor's default timeout;
        // each caller checks the result with QVERIFY.
        if (!QTest::qWaitFor([&] { return grid->collectionViewConvertions->numberOfSections() == 5; })) return nullptr;
        // One more event pass after the sections appear, so cells queued for layout are placed
        // before their positions are read.
        QCoreApplication::processEvents();
        return grid;
    }
    // A point given in the bar's coordinates ((0, 0) at the bar's top-left corner), in the window.
    QPoint barPointInWindow(const QPointF& barPoint) const {
        // Subtracting boundsOrigin turns a point measured from the bar's top-left corner into the
        // bar's own coordinates before mapping to the window; a negative y lands above the bar, on
        // the bump.
        return windowPointOf(bar, barPoint - View::boundsOrigin(bar));
    }
    void grab(const QString& name) const {
        const QString dir = qEnvironmentVariable("TAVRICK_GRAB_DIR");
        // A screenshot is saved only when the environment variable names a folder; with it unset
        // the call does nothing.
        if (!dir.isEmpty()) window()->grab().save(dir + "/" + name + ".png");
    }
};

// Counts MiddleButtonTapped notifications posted while it lives, starting from zero; owner is the
// observer object handed to the notification centre.
struct MiddleButtonPosts {
    QObject owner;
    int count = 0;
    MiddleButtonPosts() {
        NotificationCenter::defaultCenter().addObserver(&owner, QStringLiteral("MiddleButtonTapped"),
                                                        [this](const Notification&) { ++count; });
    }
};

// Null when the collection view gives no cell at that index path or the cell is not a
// ConvertionsCell.
ConvertionsCell* tile(ConvertionsVC* grid, int section, int item) {
    return qobject_cast<ConvertionsCell*>(
        grid->collectionViewConvertions->cellForItemAtIndexPath(IndexPath::forRow(item, section)));
}

}  // namespace

class WindowTapsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { View::setAnimationsEnabled(false); }

    void aClickOnTheMergeButtonOpensTheMergeScreen() {
        TappedApp shown;
        auto* home = shown.app.container()->findChild<HomeVC*>();
        QVERIFY(home && home->mergrPDFbtn->isVisible());
        shown.grab("home");
        MiddleButtonPosts posts;
        tapCentreOf(home->mergrPDFbtn);
        // Waits until home presents SelectedFilesVC; a tap caught by the middle button would raise
        // posts.count instead, which is checked next.
        QTRY_VERIFY(qobject_cast<SelectedFilesVC*>(home->presentedViewController()));
        QCOMPARE(posts.count, 0);
        // Launch leaves tab 2 selected, and a tap on the merge button must not move it.
        QCOMPARE(shown.tabs->selectedIndex(), 2);
    }

    // Every tile in sight shows its title clear of the raised button, on the grid's first screen
    // and scrolled to its end: a tap on the title reaches the tile.
    void titlesOfTheToolsGridAreClearOfTheRaisedButton_data() {
        QTest::addColumn<bool>("scrolledToTheEnd");
        QTest::newRow("first screen") << false;
        QTest::newRow("scrolled to the end") << true;
    }
    void titlesOfTheToolsGridAreClearOfTheRaisedButton() {
        QFETCH(bool, scrolledToTheEnd);
        TappedApp shown;
        ConvertionsVC* grid = shown.showTools();
        QVERIFY(grid && tile(grid, 2, 1));
        if (scrolledToTheEnd) {
            QScrollBar* bar = grid->collectionViewConvertions->verticalScrollBar();
            bar->setValue(bar->maximum());
            // Section 4, item 2 is near the grid's end; waiting for it to show confirms the scroll
            // has been applied and laid out.
            QTRY_VERIFY(tile(grid, 4, 2) && tile(grid, 4, 2)->isVisible());
        }
        shown.grab(scrolledToTheEnd ? "tools-end" : "tools");
        // The grid's rectangle in window coordinates, used to skip titles that are scrolled partly
        // or wholly outside it.
        const QRect gridOnScreen(windowPointOf(grid->collectionViewConvertions, {0, 0}),
                                 grid->collectionViewConvertions->size());
        int titles = 0;
        for (auto* cell : grid->collectionViewConvertions->findChildren<ConvertionsCell*>()) {
            if (!cell->isVisible()) continue;
            const QRect title(windowPointOf(cell->toolNameLbl, {0, 0}), cell->toolNameLbl->size());
            if (!gridOnScreen.contains(title)) continue;  // scrolled out of sight
            ++titles;
            // childAt returns the topmost widget at that point, so a raised button covering the
            // title would come back instead of the label or its cell.
            QWidget* hit = shown.window()->childAt(title.center());
            QVERIFY2(hit == cell->toolNameLbl || cell->isAncestorOf(hit), qPrintable(cell->toolNameLbl->text()));
        }
        // A floor of 9 titles on the first screen and 6 at the end, so the loop cannot pass by
        // checking no titles at all.
        QVERIFY(titles >= (scrolledToTheEnd ? 6 : 9));
    }

    void aClickOnTheUnlockTileOpensThePicker_data() {
        QTest::addColumn<bool>("onTitle");
        QTest::newRow("middle of the tile") << false;
        QTest::newRow("its title") << true;
    }
    void aClickOnTheUnlockTileOpensThePicker() {
        QFETCH(bool, onTitle);
        TappedApp shown;
        ConvertionsVC* grid = shown.showTools();
        QVERIFY(grid && tile(grid, 2, 1));
        ConvertionsCell* unlock = tile(grid, 2, 1);
        QCOMPARE(unlock->toolNameLbl->text(), QStringLiteral("Unlock PDF"));
        MiddleButtonPosts posts;
        // The static_cast gives both arms of the conditional the same QWidget* type.
        tapCentreOf(onTitle ? static_cast<QWidget*>(unlock->toolNameLbl) : unlock);
        QTRY_VERIFY(qobject_cast<UIDocumentPickerViewController*>(grid->presentedViewController()));
        QCOMPARE(posts.count, 0);
    }

    // Above the bar the middle button takes only its raised disc; inside the bar it takes every
    // point within 120 points of its centre, also over the neighbouring items.
    void theMiddleButtonTakesItsOwnPoints_data() {
        QTest::addColumn<QPointF>("barPoint");
        QTest::addColumn<bool>("pressesTheButton");
        // Rows give bar points; from the centre row's (195, 10), the in-bar point (295, 30) is
        // about 102 away and so taken, while (316, 10) is 121 away, one past the 120 limit.
        QTest::newRow("its centre") << QPointF(195, 10) << true;
        QTest::newRow("top of the bump") << QPointF(195, -38) << true;
        QTest::newRow("the button's edge above the bar") << QPointF(160, -20) << true;
        QTest::newRow("inside the bar, over the next item") << QPointF(295, 30) << true;
        QTest::newRow("above the bump") << QPointF(195, -60) << false;
        QTest::newRow("above the bar beside the bump") << QPointF(120, -20) << false;
        QTest::newRow("inside the bar, 121 away") << QPointF(316, 10) << false;
    }
    void theMiddleButtonTakesItsOwnPoints() {
        QFETCH(QPointF, barPoint);
        QFETCH(bool, pressesTheButton);
        TappedApp shown;
        // Launch selects tab 2; a press on the middle button switches to tab 0, which the last
        // check uses as a second sign of the press.
        QCOMPARE(shown.tabs->selectedIndex(), 2);
        MiddleButtonPosts posts;
        tapWindowAt(shown.window(), shown.barPointInWindow(barPoint));
        QCOMPARE(posts.count, pressesTheButton ? 1 : 0);
        QCOMPARE(shown.tabs->selectedIndex() == 0, pressesTheButton);
    }
};

// Provides main for this test class; the moc include follows because a Q_OBJECT class is declared
// in this source file.
TAVRICK_TEST_MAIN(WindowTapsTest)
#include "test_window_taps.moc"
