#include <QTest>
#include <QWindow>

#include "AppFixture.h"
#include "app/LeftMenuVC.h"
#include "documents/HomeVC.h"
#include "pagetools/SelectedFilesVC.h"
#include "platform/ui/FocusRing.h"
#include "support/TestMain.h"

// The app from the keyboard alone, as a person who starts it and presses Tab, Enter and Escape.
class KeyboardPathsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<LaunchedApp> app_;

    QWidget* focus() const { return app_->window()->focusWidget(); }
    void press(Qt::Key key) { QTest::keyClick(app_->window()->windowHandle(), key); }

private Q_SLOTS:
    void initTestCase() { View::setAnimationsEnabled(false); }

    void init() {
        app_ = std::make_unique<LaunchedApp>();
        QVERIFY(QTest::qWaitForWindowActive(app_->window()));
    }

    void cleanup() { app_.reset(); }

    // Tab starts at the top (the menu button), not at the bottom bar, and ends in the tab bar,
    // left to right; every stop wears the ring. The list, empty here, is passed by.
    void tabGoesThroughTheHomeScreenInReadingOrder() {
        QStringList names{focus()->objectName()};
        for (int i = 0; i < 10; ++i) {
            press(Qt::Key_Tab);
            if (focus()->objectName() == names.first()) break;
            names.append(focus()->objectName());
            QCOMPARE(FocusRing::shownIn(app_->window())->target(), focus());
        }
        QCOMPARE(names, (QStringList{"menuButton", "mergrPDFbtn", "tabBarItem Tools", "middleButton",
                                     "tabBarItem Documents"}));
    }

    // Enter on the menu button opens the menu, which holds the keyboard; Escape closes it and
    // the focus is back on the button. Enter on "Merge PDF" presents the merge screen; Escape
    // is its back button.
    void enterOpensAndEscapeCloses() {
        QCOMPARE(focus()->objectName(), QStringLiteral("menuButton"));
        press(Qt::Key_Return);
        QVERIFY(app_->container()->isLeftMenuVisible());
        auto* menu = app_->container()->findChild<LeftMenuVC*>();
        QVERIFY(menu->view()->isAncestorOf(focus()));
        for (int i = 0; i < 4; ++i) {
            press(Qt::Key_Tab);
            QVERIFY(menu->view()->isAncestorOf(focus()));
        }
        press(Qt::Key_Escape);
        QVERIFY(!app_->container()->isLeftMenuVisible());
        QCOMPARE(focus()->objectName(), QStringLiteral("menuButton"));

        while (focus()->objectName() != "mergrPDFbtn") press(Qt::Key_Tab);
        press(Qt::Key_Return);
        auto* home = app_->container()->findChild<HomeVC*>();
        auto* merge = qobject_cast<SelectedFilesVC*>(home->presentedViewController());
        QVERIFY(merge);
        QVERIFY(merge->view()->isAncestorOf(focus()));
        press(Qt::Key_Escape);
        QTRY_VERIFY(!home->presentedViewController());
        QCOMPARE(focus()->objectName(), QStringLiteral("mergrPDFbtn"));
    }
};

TAVRICK_TEST_MAIN(KeyboardPathsTest)
#include "test_keyboard_paths.moc"
