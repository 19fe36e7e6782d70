/*
 * Tests the shell's custom tab bar in a phone-sized window: the raised middle button's place and
 * hit area, the bar's outline path and its shape layer, the button's notification and tab switch,
 * RoundButton's layer properties and the light appearance kept on a dark system. ShownTabs builds
 * each case afresh from the Main storyboard, shows it and draws the bar. MiddleButtonPosts records
 * the object of every MiddleButtonTapped notification. Animations stay off except in the one case
 * that turns them on to read a selection's duration.
 */
#include <QAbstractButton>
#include <QTest>

#include "app/AppTabBar.h"
#include "app/Storyboards.h"
#include "app/TabBarVC.h"
#include "common/RoundButton.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIStoryboard.h"
#include "platform/ui/UIWindow.h"
#include "support/TestMain.h"

namespace {

// The tab bar controller of the shell in a phone-sized window.
struct ShownTabs {
    // A width of 390 puts the bar's centre at x 195, which the centred expectations below rely on.
    UIWindow window{QRectF(0, 0, 390, 844)};
    TabBarVC* tabs;
    AppTabBar* bar;

    ShownTabs() {
        registerStoryboards();
        tabs =
            UIStoryboard::storyboardWithName(QStringLiteral("Main"))->instantiate<TabBarVC>(QStringLiteral("TabBarVC"));
        // The root is set before the window is shown, so makeKeyAndVisible runs its appearance
        // transition.
        window.setRootViewController(tabs);
        window.makeKeyAndVisible();
        bar = tabs->appTabBar();
        // Drawing now makes the shape layer exist before any case reads it.
        bar->displayIfNeeded();
    }
};

struct MiddleButtonPosts {
    QObject owner;
    QList<QObject*> objects;
    MiddleButtonPosts() {
        NotificationCenter::defaultCenter().addObserver(&owner, QStringLiteral("MiddleButtonTapped"),
                                                        [this](const Notification& n) { objects.append(n.object); });
    }
};

}  // namespace

class AppTabBarTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // With animations off, frame and selection changes take effect at once.
    void initTestCase() { View::setAnimationsEnabled(false); }

    void middleButtonSitsRaisedAtTheCentreAfterLayout() {
        ShownTabs shown;
        UIButton* button = shown.bar->middleButton();
        QCOMPARE(button->parentWidget(), shown.bar);
        QCOMPARE(View::frame(button).size(), QSizeF(80, 80));
        // The centre sits 10 points below the bar's top edge, in bar coordinates.
        QCOMPARE(View::center(button), QPointF(195, 10));
        QCOMPARE(View::layer(button).cornerRadius(), 32.0);
        QVERIFY(View::layer(button).masksToBounds());
        QVERIFY(!button->currentImage().isNull());
        QCOMPARE(shown.bar->barRect().width(), 390.0);
    }

    // Within 120 points inside the bar; above the bar only on the raised disc.
    void middleButtonCapturesTouchesWithin120Points_data() {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("captured");
        // (295, 10) is 100 points right of the centre (195, 10), within 120.
        QTest::newRow("100 to the right, over the next item") << QPointF(295, 10) << true;
        // (195, -38) is 48 points from the centre and (195, -90) is 100; both are within 120, but
        // above the bar only the first is taken.
        QTest::newRow("top of the bump") << QPointF(195, -38) << true;
        QTest::newRow("100 above the bar") << QPointF(195, -90) << false;
        // 120 below the centre; the boundary itself still counts.
        QTest::newRow("exactly 120") << QPointF(195, 130) << true;
        QTest::newRow("121 to the right") << QPointF(316, 10) << false;
        // About 166 points from the centre, far outside 120.
        QTest::newRow("far left item") << QPointF(30, 30) << false;
    }
    void middleButtonCapturesTouchesWithin120Points() {
        QFETCH(QPointF, point);
        QFETCH(bool, captured);
        ShownTabs shown;
        QCOMPARE(View::hitTest(shown.bar, point) == shown.bar->middleButton(), captured);
    }

    void aHiddenBarTakesNoTouch() {
        ShownTabs shown;
        shown.tabs->setTabBarHidden(true);
        QVERIFY(View::hitTest(shown.bar, QPointF(195, 10)) != shown.bar->middleButton());
        // A hidden bar returns no view at all, not just a different one.
        QCOMPARE(View::hitTest(shown.bar, QPointF(195, 10)), nullptr);
    }

    void pathOfA390PointBar() {
        ShownTabs shown;
        const qreal h = shown.bar->barRect().height();
        const QPainterPath path = shown.bar->createPath();
        // move, line, curve (control, control, end) twice, then the three lines back.
        const QList<QPointF> expected{{0, 0},   {138, 0}, {155, 0}, {145, -37}, {195, -42}, {245, -37},
                                      {235, 0}, {252, 0}, {390, 0}, {390, h},   {0, h}};
        QList<QPointF> points;
        for (int i = 0; i < path.elementCount(); ++i) points.append(QPointF(path.elementAt(i)));
        // Only the first eleven elements are compared, so elements after them do not fail the
        // case.
        QCOMPARE(points.mid(0, expected.size()), expected);
        // Elements 2 and 5 start the two curves; the two elements after each hold the rest of that
        // curve's points.
        QVERIFY(path.elementAt(2).type == QPainterPath::CurveToElement);
        QVERIFY(path.elementAt(5).type == QPainterPath::CurveToElement);
    }

    void drawingTwiceLeavesOneShapeLayerAtTheBack() {
        ShownTabs shown;
        CALayer& barLayer = View::layer(shown.bar);
        QPointer<CALayer> first = shown.bar->shapeLayer();
        QVERIFY(first);
        // Redrawing replaces the shape layer: the old one is deleted, so the QPointer reads null,
        // and exactly one sublayer remains.
        shown.bar->drawRect(shown.bar->barRect());
        QVERIFY(first.isNull());
        QCOMPARE(barLayer.sublayers().size(), 1);
        auto* shape = qobject_cast<CAShapeLayer*>(barLayer.sublayers().first());
        QCOMPARE(shape, shown.bar->shapeLayer());
        QCOMPARE(shape->fillColor(), QColor(255, 45, 39));
        QCOMPARE(shape->strokeColor(), UIColor::lightGrayColor());
        QCOMPARE(shape->lineWidth(), 0.5);
        QCOMPARE(shape->shadowOpacity(), 0.3);
        QCOMPARE(shape->shadowRadius(), 10.0);
    }

    void middleButtonPostsAndShowsTheFirstTab() {
        // Turned on so the selection records a real duration, and turned off again at the end.
        View::setAnimationsEnabled(true);
        ShownTabs shown;
        MiddleButtonPosts posts;
        // The shell starts on tab 2; the middle button switches to tab 0.
        QCOMPARE(shown.tabs->selectedIndex(), 2);
        shown.bar->middleButton()->click();
        QCOMPARE(posts.objects, QList<QObject*>{shown.bar->middleButton()});
        QCOMPARE(shown.tabs->selectedIndex(), 0);
        QCOMPARE(shown.tabs->lastSelectionAnimationDuration(), 0.33);

        // The notification is posted on every click, whether or not the tab changes.
        shown.bar->middleButton()->click();  // already on the first tab: only the post
        QCOMPARE(posts.objects.size(), 2);
        QCOMPARE(shown.tabs->selectedIndex(), 0);
        View::setAnimationsEnabled(false);
    }

    void aTouchNearTheButtonOnAnItemPressesTheButton() {
        ShownTabs shown;
        MiddleButtonPosts posts;
        QAbstractButton* documentsItem = shown.bar->itemButton(2);
        // 65 points right of the button's centre, on the documents item.
        const QPoint onItem =
            documentsItem->mapFrom(shown.bar, (QPointF(260, 10) - View::boundsOrigin(shown.bar)).toPoint());
        QTest::mouseClick(documentsItem, Qt::LeftButton, {}, onItem);
        QCOMPARE(posts.objects.size(), 1);
        // The click lands on item 2 yet selects tab 0, because the point is within 120 of the
        // middle button.
        QCOMPARE(shown.tabs->selectedIndex(), 0);
    }

    void aBarOutsideATabBarControllerDoesNothing() {
        // A bar woken from its nib with no tab bar controller above it posts nothing when its
        // button is clicked.
        AppTabBar bar;
        bar.awakeFromNib();
        MiddleButtonPosts posts;
        bar.middleButton()->click();
        QVERIFY(posts.objects.isEmpty());
    }

    void roundButtonWritesOnlyWhatIsSet() {
        RoundButton untouched;
        // An untouched button gets no graphics effect and keeps a zero corner radius.
        QVERIFY(!untouched.graphicsEffect());
        QCOMPARE(View::layer(&untouched).cornerRadius(), 0.0);

        RoundButton button;
        // Setting it through the Qt property system must reach the layer as the setter does.
        button.setProperty("cornerRadius", 12.0);  // as a scene sets it
        QCOMPARE(View::layer(&button).cornerRadius(), 12.0);
        button.setBorderWidth(2);
        button.setBorderColor(Qt::blue);
        QCOMPARE(View::layer(&button).borderWidth(), 2.0);
        QCOMPARE(View::layer(&button).borderColor(), QColor(Qt::blue));
        QCOMPARE(button.cornerRadius(), 12.0);
    }

    void tabsShowTheLightAppearanceOnADarkSystem() {
        // The dark system style is restored at the end, so later cases see light again.
        UIApplication::shared().setSystemUserInterfaceStyle(UIUserInterfaceStyle::dark);
        ShownTabs shown;
        for (UIViewController* tab : shown.tabs->viewControllers()) {
            QCOMPARE(tab->effectiveUserInterfaceStyle(), UIUserInterfaceStyle::light);
        }
        QCOMPARE(shown.tabs->view()->palette().color(QPalette::Window), QColor(Qt::white));
        UIApplication::shared().setSystemUserInterfaceStyle(UIUserInterfaceStyle::light);
    }
};

TAVRICK_TEST_MAIN(AppTabBarTest)
#include "test_app_tab_bar.moc"
