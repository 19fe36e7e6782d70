/*
 * Tests view controllers and their containers: lazy view loading, appearance callbacks, navigation
 * push and pop, presentation and dismissal, tab selection, the side menu, title layout and
 * interface style inheritance. RecordingScreen logs each callback into a list the test owns, and
 * tests clear the log after setup so only the transition under test is compared. init switches
 * animations on before every test, and tests that need synchronous transitions switch them off.
 * Completions, and deletions of popped or dismissed controllers, come after the call returns, so
 * tests wait with QTRY and watch deletion through QPointer.
 */
#include <QSignalSpy>
#include <QTest>

#include <QAbstractButton>
#include <QLabel>

#include "platform/ui/SideMenuController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITabBarItem.h"
#include "platform/ui/UIWindow.h"
#include "support/TestMain.h"

namespace {

// Records its lifecycle callbacks as "load", "will+", "did+", "will-", "did-".
class RecordingScreen : public UIViewController {
public:
    // The log is not owned and must outlive the screen, since every callback appends to it.
    explicit RecordingScreen(QStringList* log = nullptr, const QString& name = {}) : log_(log), name_(name) {}
    void viewDidLoad() override { note(QStringLiteral("load")); }
    void viewWillAppear(bool) override { note(QStringLiteral("will+")); }
    void viewDidAppear(bool) override { note(QStringLiteral("did+")); }
    void viewWillDisappear(bool) override { note(QStringLiteral("will-")); }
    void viewDidDisappear(bool) override { note(QStringLiteral("did-")); }

private:
    // Without a log nothing is recorded; with a name, "load" becomes "name:load".
    void note(const QString& event) {
        if (log_) log_->append(name_.isEmpty() ? event : name_ + QLatin1Char(':') + event);
    }
    QStringList* log_;
    QString name_;
};

}  // namespace

class ViewControllerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { View::setAnimationsEnabled(true); }

    void viewLoadsOnceAndAppearanceNeverDoublesUp() {
        QStringList log;
        RecordingScreen screen(&log);
        QVERIFY(!screen.isViewLoaded());
        UIView* view = screen.view();
        QCOMPARE(screen.view(), view);
        // Nested begin calls give one will+ and the matching ends one did+, and view() loaded the
        // view only once.
        screen.beginAppearanceTransition(true, false);
        screen.beginAppearanceTransition(true, false);
        screen.endAppearanceTransition();
        screen.endAppearanceTransition();
        QCOMPARE(log, (QStringList{"load", "will+", "did+"}));
    }

    void pushAndPopRunCompletionAfterTheTransition_data() {
        QTest::addColumn<bool>("animated");
        QTest::newRow("animated") << true;
        QTest::newRow("not animated") << false;
    }
    void pushAndPopRunCompletionAfterTheTransition() {
        QFETCH(bool, animated);
        QStringList log;
        UIWindow window(QRectF(0, 0, 390, 844));
        auto* navigation = new UINavigationController(new RecordingScreen(&log, QStringLiteral("root")));
        window.setRootViewController(navigation);
        window.makeKeyAndVisible();
        // Setup's own callbacks are dropped so only the push is compared.
        log.clear();

        QPointer<RecordingScreen> pushed = new RecordingScreen(&log, QStringLiteral("pushed"));
        bool pushDone = false;
        navigation->pushViewController(pushed, animated, [&] { pushDone = true; });
        QVERIFY(!pushDone);  // never inside the call
        // The stack and the pushed controller's navigationController change at once, before the
        // transition ends.
        QCOMPARE(navigation->topViewController(), pushed.data());
        QCOMPARE(pushed->navigationController(), navigation);
        QTRY_VERIFY(pushDone);
        // The pushed view loads, then both will callbacks run, then both did callbacks, with
        // root's disappearance before the pushed one's appearance in each pair.
        QCOMPARE(log, (QStringList{"pushed:load", "root:will-", "pushed:will+", "root:did-", "pushed:did+"}));
        // The back button shows once a second controller is on the stack.
        QVERIFY(navigation->navigationBar()->backButton()->isVisible());

        log.clear();
        bool popDone = false;
        QCOMPARE(navigation->popViewControllerAnimated(animated, [&] { popDone = true; }), pushed.data());
        QVERIFY(!popDone);
        QTRY_VERIFY(popDone);
        // No load appears on pop, since root's view already exists.
        QCOMPARE(log, (QStringList{"pushed:will-", "root:will+", "pushed:did-", "root:did+"}));
        QTRY_VERIFY(pushed.isNull());  // deleted once popped
        QCOMPARE(navigation->viewControllers().size(), 1);
    }

    void popToRootKeepsOnlyTheRootAndTheRootIsNeverPopped() {
        View::setAnimationsEnabled(false);
        auto* root = new RecordingScreen;
        UINavigationController navigation(root);
        navigation.view();
        navigation.pushViewController(new RecordingScreen, false);
        navigation.pushViewController(new RecordingScreen, false);
        // Both pushed controllers are returned, and only the root is left even with the animated
        // flag set, because animations are off in this test.
        QCOMPARE(navigation.popToRootViewControllerAnimated(true).size(), 2);
        QCOMPARE(navigation.viewControllers(), QList<UIViewController*>{root});
        bool done = false;
        // Popping with only the root left returns nullptr and leaves the stack as it is.
        QCOMPARE(navigation.popViewControllerAnimated(true, [&] { done = true; }), nullptr);
        QTRY_VERIFY(done);  // a pop with nothing to pop still completes
    }

    void largeTitlesFollowTheDisplayMode() {
        auto* root = new UIViewController;
        root->setTitle(QStringLiteral("Tools"));
        UINavigationController navigation(root);
        navigation.navigationBar()->setPrefersLargeTitles(true);
        navigation.view();
        // With large titles preferred, the bar shows the root's title large. A pushed controller
        // whose item says never turns the large title off.
        QVERIFY(navigation.navigationBar()->showsLargeTitle());
        QCOMPARE(navigation.navigationBar()->displayedTitle(), QStringLiteral("Tools"));
        auto* pushed = new UIViewController;
        pushed->navigationItem().setLargeTitleDisplayMode(UINavigationItem::LargeTitleDisplayMode::never);
        navigation.pushViewController(pushed, false);
        QVERIFY(!navigation.navigationBar()->showsLargeTitle());
    }

    // In a bar narrower than its title, the large title and the inline one draw smaller instead
    // of running past their edge; the title's text and spoken name stay whole.
    void titlesFitANarrowBar_data() {
        QTest::addColumn<bool>("large");
        QTest::newRow("large title") << true;
        QTest::newRow("inline title") << false;
    }
    void titlesFitANarrowBar() {
        QFETCH(bool, large);
        const QString title = QStringLiteral("Delete PDF Pages and More");
        auto* root = new UIViewController;
        root->setTitle(title);
        UINavigationController navigation(root);
        navigation.navigationBar()->setPrefersLargeTitles(large);
        // The right bar button takes room from the 320-wide bar, so the title cannot fit at full
        // size.
        root->navigationItem().setRightBarButtonItems({new UIBarButtonItem(
            QStringLiteral("Save (2)"), [] {}, root)});
        navigation.view()->resize(320, 400);
        navigation.view()->show();
        auto* label =
            navigation.navigationBar()->findChild<QLabel*>(large ? "navigationLargeTitle" : "navigationTitle");
        QVERIFY(label && label->isVisible());
        QCOMPARE(label->text(), title);
        // The title's full-size width exceeds the label while the label still holds the whole
        // text, so the label must draw it smaller.
        QVERIFY(label->fontMetrics().horizontalAdvance(title) > label->width());
        // Nothing drawn in the label's last columns: the text ends inside it.
        const QImage drawn = label->grab().toImage();
        // The background is taken from the top-right pixel, and every pixel in the three rightmost
        // columns must equal it.
        const QColor background = drawn.pixelColor(drawn.width() - 1, 0);
        for (int x = drawn.width() - 3; x < drawn.width(); ++x)
            for (int y = 0; y < drawn.height(); ++y) QCOMPARE(drawn.pixelColor(x, y), background);
    }

    void pushedScreenCanHideTheBottomBar() {
        UITabBarController tabs;
        auto* navigation = new UINavigationController(new UIViewController);
        tabs.setViewControllers({navigation});
        tabs.view();
        auto* tool = new UIViewController;
        tool->setHidesBottomBarWhenPushed(true);
        navigation->pushViewController(tool, false);
        // Pushing a controller that hides the bottom bar hides the enclosing tab controller's bar,
        // and popping it shows the bar again.
        QVERIFY(tabs.isTabBarHidden());
        navigation->popViewControllerAnimated(false);
        QVERIFY(!tabs.isTabBarHidden());
    }

    void presentationAndDismissalRunCompletionAfterwards_data() {
        QTest::addColumn<bool>("animated");
        QTest::newRow("animated") << true;
        QTest::newRow("not animated") << false;
    }
    void presentationAndDismissalRunCompletionAfterwards() {
        QFETCH(bool, animated);
        QStringList log;
        UIWindow window(QRectF(0, 0, 390, 844));
        auto* presenter = new RecordingScreen(&log, QStringLiteral("presenter"));
        window.setRootViewController(presenter);
        window.makeKeyAndVisible();
        log.clear();

        QPointer<RecordingScreen> sheet = new RecordingScreen(&log, QStringLiteral("sheet"));
        bool presented = false;
        presenter->presentViewController(sheet, animated, [&] { presented = true; });
        QVERIFY(!presented);
        // The presented and presenting links and the view's place in the window are set at once,
        // before the completion runs.
        QCOMPARE(presenter->presentedViewController(), sheet.data());
        QCOMPARE(sheet->presentingViewController(), presenter);
        QVERIFY(window.isAncestorOf(sheet->view()));
        QTRY_VERIFY(presented);
        // A sheet leaves the presenter on screen.
        QCOMPARE(log, (QStringList{"sheet:load", "sheet:will+", "sheet:did+"}));

        log.clear();
        bool dismissed = false;
        sheet->dismissViewControllerAnimated(animated, [&] { dismissed = true; });
        QVERIFY(!dismissed);
        // Dismissal clears the presenter's link at once; the completion and the sheet's deletion
        // come later.
        QCOMPARE(presenter->presentedViewController(), nullptr);
        QTRY_VERIFY(dismissed);
        QCOMPARE(log, (QStringList{"sheet:will-", "sheet:did-"}));
        QTRY_VERIFY(sheet.isNull());
    }

    void fullScreenPresentationHidesAndReshowsTheScreensUnderneath() {
        View::setAnimationsEnabled(false);
        QStringList log;
        UIWindow window(QRectF(0, 0, 390, 844));
        auto* navigation = new UINavigationController(new RecordingScreen(&log, QStringLiteral("home")));
        window.setRootViewController(navigation);
        window.makeKeyAndVisible();
        log.clear();
        auto* merge = new RecordingScreen(&log, QStringLiteral("merge"));
        merge->setModalPresentationStyle(UIModalPresentationStyle::fullScreen);
        navigation->topViewController()->presentViewController(merge, true);
        // home:did- comes last, after merge:did+, so the screen underneath is hidden only once the
        // full-screen one has appeared. QTRY waits for all five entries.
        QTRY_COMPARE(log.size(), 5);
        QCOMPARE(log, (QStringList{"merge:load", "home:will-", "merge:will+", "merge:did+", "home:did-"}));
        log.clear();
        // With animations off, all four dismissal callbacks are logged before the call returns,
        // and home reappears.
        merge->dismissViewControllerAnimated(true);
        QCOMPARE(log, (QStringList{"merge:will-", "home:will+", "merge:did-", "home:did+"}));
    }

    void presentingOverAPresentedScreenStacksAndDismissalTakesBoth() {
        View::setAnimationsEnabled(false);
        UIWindow window(QRectF(0, 0, 390, 844));
        auto* root = new UIViewController;
        window.setRootViewController(root);
        QPointer<UIViewController> first = new UIViewController;
        QPointer<UIViewController> second = new UIViewController;
        root->presentViewController(first, false);
        root->presentViewController(second, false);  // goes on top of first
        QCOMPARE(second->presentingViewController(), first.data());
        // Dismissing from root closes the whole stack of presented controllers, and both are
        // deleted later.
        root->dismissViewControllerAnimated(false);
        QCOMPARE(root->presentedViewController(), nullptr);
        QTRY_VERIFY(first.isNull() && second.isNull());
    }

    void lightOverrideReachesContainedAndPresentedScreens() {
        // The system style is set to dark so the light override can be told apart from it.
        UIApplication::shared().setSystemUserInterfaceStyle(UIUserInterfaceStyle::dark);
        UITabBarController tabs;
        auto* inner = new UIViewController;
        tabs.setViewControllers({new UINavigationController(inner)});
        tabs.setOverrideUserInterfaceStyle(UIUserInterfaceStyle::light);
        tabs.view();
        QCOMPARE(inner->effectiveUserInterfaceStyle(), UIUserInterfaceStyle::light);
        auto* presented = new UIViewController;
        inner->presentViewController(presented, false);
        QCOMPARE(presented->effectiveUserInterfaceStyle(), UIUserInterfaceStyle::light);
        // The light style shows in the presented view's palette as a white window colour.
        QCOMPARE(presented->view()->palette().color(QPalette::Window), QColor(Qt::white));
        UIViewController outside;
        // A controller outside the tab controller's tree follows the system style.
        QCOMPARE(outside.effectiveUserInterfaceStyle(), UIUserInterfaceStyle::dark);
        // Sets the system style back to light so later tests do not run in dark.
        UIApplication::shared().setSystemUserInterfaceStyle(UIUserInterfaceStyle::light);
    }

    void sideMenuSlidesInAndATapOutsideClosesIt() {
        View::setAnimationsEnabled(false);
        QStringList log;
        auto* content = new UIViewController;
        auto* menu = new RecordingScreen(&log, QStringLiteral("menu"));
        UIWindow window(QRectF(0, 0, 390, 844));
        auto* container = new SideMenuController(content, menu);
        window.setRootViewController(container);
        window.makeKeyAndVisible();
        QCOMPARE(content->sideMenuController(), container);
        QVERIFY(!container->isLeftMenuVisible());
        // The menu's view loads with the container, but it gets no appearance callbacks while
        // closed.
        QCOMPARE(log, (QStringList{"menu:load"}));

        container->showLeftMenu(true);
        QVERIFY(container->isLeftMenuVisible());
        QCOMPARE(log.mid(1), (QStringList{"menu:will+", "menu:did+"}));
        // Once open, the menu's left edge sits at window x 0.
        QCOMPARE(menu->view()->mapTo(&window, QPoint(0, 0)).x(), 0);

        auto* dimming = container->view()->findChild<QWidget*>(QStringLiteral("sideMenuDimming"));
        QVERIFY(dimming && dimming->isVisible());
        // The tap lands 10 points from the dimming view's right edge and closes the menu, which
        // logs its disappearance callbacks.
        QTest::mouseClick(dimming, Qt::LeftButton, {}, QPoint(dimming->width() - 10, 300));
        QVERIFY(!container->isLeftMenuVisible());
        QCOMPARE(log.mid(3), (QStringList{"menu:will-", "menu:did-"}));
    }

    void tabSelectionInsideAnAnimationBlockTakesItsDuration() {
        View::setAnimationsEnabled(true);
        UITabBarController tabs;
        tabs.setViewControllers({new UIViewController, new UIViewController});
        tabs.view();
        // A selection made inside an animation block records that block's duration, 0.33, while
        // one made outside records 0.
        View::animate(0.33, [&] { tabs.setSelectedIndex(1); });
        QCOMPARE(tabs.selectedIndex(), 1);
        QCOMPARE(tabs.lastSelectionAnimationDuration(), 0.33);
        tabs.setSelectedIndex(0);
        QCOMPARE(tabs.lastSelectionAnimationDuration(), 0.0);
    }

    void aDisabledTabIsNotSelectedByATap() {
        UITabBarController tabs;
        auto* slot = new UIViewController;
        slot->tabBarItem().setEnabled(false);
        tabs.setViewControllers({new UIViewController, slot, new UIViewController});
        tabs.view();
        // The button of a tab whose tabBarItem is disabled ignores the click, so the selection
        // stays at 0, while the enabled third button selects its tab.
        tabs.tabBar()->itemButton(1)->click();
        QCOMPARE(tabs.selectedIndex(), 0);
        tabs.tabBar()->itemButton(2)->click();
        QCOMPARE(tabs.selectedIndex(), 2);
    }
};

TAVRICK_TEST_MAIN(ViewControllerTest)
#include "test_view_controllers.moc"
