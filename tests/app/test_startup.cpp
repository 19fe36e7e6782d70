/*
 * Checks what launching the app builds and a few app-wide helpers it relies on. Each window test
 * creates its own LaunchedApp from the fixture, then reads the window, the side menu container and
 * the tab bar controller inside it. Data-driven tests run several URLs and display-name values
 * through the same checks. The display-name test saves the bundle info values it changes and
 * writes them back before it ends.
 */
#include <QTest>

#include "AppFixture.h"
#include "app/BaseNavigationViewController.h"
#include "app/DocumentsNavugationVC.h"
#include "app/LeftMenuVC.h"
#include "app/TabBarVC.h"
#include "common/AppIdentity.h"
#include "conversions/ConvertionsVC.h"
#include "documents/HomeVC.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITabBarItem.h"
#include "support/TestMain.h"

class StartupTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Turned off once before every test, so the visibility and presentation checks below don't
    // depend on transition timing.
    void initTestCase() { View::setAnimationsEnabled(false); }

    void launchBuildsTheWindowAroundTheSideMenuContainer() {
        LaunchedApp app;
        UIWindow* window = app.window();
        QVERIFY(window);
        // The window's size, placed at the origin, must match the main screen's bounds exactly.
        QCOMPARE(QRectF(QPointF(0, 0), QSizeF(window->size())), UIScreen::mainScreen().bounds());
        QVERIFY(window->isVisible());
        QCOMPARE(UIApplication::shared().keyWindow(), window);

        SideMenuController* container = app.container();
        QVERIFY(container);
        QVERIFY(qobject_cast<TabBarVC*>(container->contentViewController()));
        QVERIFY(qobject_cast<LeftMenuVC*>(container->leftMenuViewController()));
        // Only a left menu is installed, and it starts closed with parallax off.
        QCOMPARE(container->rightMenuViewController(), nullptr);
        QVERIFY(!container->isParallaxEnabled());
        QVERIFY(!container->isLeftMenuVisible());
    }

    void theDocumentsTabIsShownAtLaunch() {
        LaunchedApp app;
        auto* tabs = qobject_cast<TabBarVC*>(app.container()->contentViewController());
        QCOMPARE(tabs->viewControllers().size(), 3);
        // Three tabs: index 0 holds the tools stack, index 1 is an empty slot, and index 2, the
        // documents stack, is selected.
        QCOMPARE(tabs->selectedIndex(), 2);

        auto* tools = qobject_cast<BaseNavigationViewController*>(tabs->viewControllers().at(0));
        QVERIFY(tools && qobject_cast<ConvertionsVC*>(tools->topViewController()));
        auto* documents = qobject_cast<DocumentsNavugationVC*>(tabs->viewControllers().at(2));
        QVERIFY(documents && qobject_cast<HomeVC*>(documents->topViewController()));
        QVERIFY(documents->topViewController()->isVisible());
        // The tools tab was never shown, so its top controller has not loaded its view yet.
        QVERIFY(!tools->topViewController()->isViewLoaded());

        // The middle slot has no title, is disabled, and the tab bar controller refuses to select
        // it.
        UITabBarItem& slot = tabs->viewControllers().at(1)->tabBarItem();
        QVERIFY(slot.title().isEmpty());
        QVERIFY(!slot.isEnabled());
        QVERIFY(!tabs->shouldSelectViewController(1));
    }

    void theMenuButtonOfAScreenOpensTheSideMenu() {
        LaunchedApp app;
        auto* tabs = qobject_cast<TabBarVC*>(app.container()->contentViewController());
        auto* home = qobject_cast<HomeVC*>(
            qobject_cast<UINavigationController*>(tabs->viewControllers().at(2))->topViewController());
        // Called on a screen that lives inside the container, the menu button opens the
        // container's left menu.
        home->menuIconPressed();
        QVERIFY(app.container()->isLeftMenuVisible());
        BaseVC lonely;
        lonely.menuIconPressed();  // outside a container: nothing happens
    }

    void everyUrlIsAnsweredTrueAndChangesNothing_data() {
        QTest::addColumn<QString>("url");
        // Rows cover the app's own scheme with a query, a foreign scheme, and the own scheme with
        // nothing after it.
        QTest::newRow("own scheme") << "com.Tavrick://open?file=a.pdf";
        QTest::newRow("other scheme") << "https://example.org/page?x=1";
        QTest::newRow("no host") << "com.Tavrick:";
    }
    void everyUrlIsAnsweredTrueAndChangesNothing() {
        QFETCH(QString, url);
        LaunchedApp app;
        UIViewController* root = app.window()->rootViewController();
        QVERIFY(app.delegate.openURL(UIApplication::shared(), QUrl(url)));
        // Answering true leaves the root controller, the presented controller and the menu state
        // as they were.
        QCOMPARE(app.window()->rootViewController(), root);
        QCOMPARE(root->presentedViewController(), nullptr);
        QVERIFY(!app.container()->isLeftMenuVisible());
    }

    void displayNameFallsBackToTheBundleName_data() {
        QTest::addColumn<QVariant>("displayName");
        QTest::addColumn<QString>("expected");
        // An absent value and a non-text value both fall back to CFBundleName; only a string is
        // shown as given.
        QTest::newRow("absent") << QVariant() << "Bundle Name";
        QTest::newRow("not text") << QVariant(42) << "Bundle Name";
        QTest::newRow("text") << QVariant(QStringLiteral("Shown Name")) << "Shown Name";
    }
    void displayNameFallsBackToTheBundleName() {
        QFETCH(QVariant, displayName);
        QFETCH(QString, expected);
        // Saved first, so both keys changed below can be written back after the comparison.
        const QVariantMap saved = Bundle::main().infoDictionary();
        Bundle::main().setInfoValue(QStringLiteral("CFBundleName"), QStringLiteral("Bundle Name"));
        Bundle::main().setInfoValue(QStringLiteral("CFBundleDisplayName"), displayName);
        QCOMPARE(appDisplayName(), expected);
        for (const QString& key : {QStringLiteral("CFBundleName"), QStringLiteral("CFBundleDisplayName")}) {
            Bundle::main().setInfoValue(key, saved.value(key));
        }
    }

    void deviceIdiomIsReadOnce() {
        // The second comparison expects phone even after switching to pad, because the first read
        // is kept. The last line resets the device idiom setting.
        UIDevice::currentDevice().setUserInterfaceIdiom(UIUserInterfaceIdiom::phone);
        QCOMPARE(currentDeviceIdiom(), UIUserInterfaceIdiom::phone);
        UIDevice::currentDevice().setUserInterfaceIdiom(UIUserInterfaceIdiom::pad);
        QCOMPARE(currentDeviceIdiom(), UIUserInterfaceIdiom::phone);
        UIDevice::currentDevice().setUserInterfaceIdiom(UIUserInterfaceIdiom::unspecified);
    }

    void textsWithoutATranslationShowTheirKey() {
        // With no translation, the lookup returns the key itself, for a common word and for a
        // made-up key alike.
        QCOMPARE(NSLocalizedString(QStringLiteral("Documents")), QStringLiteral("Documents"));
        QCOMPARE(NSLocalizedString(QStringLiteral("No such entry anywhere")), QStringLiteral("No such entry anywhere"));
    }

    void catalogueHasThePicturesTheShellNames() {
        for (const char* name :
             {"menuicon", "add_doc_icon", "Rate us", "Support", "Share", "Lock PDF", "empty_state"}) {
            // Each name the shell loads must give a non-null image; the name doubles as the
            // failure message.
            QVERIFY2(!UIImage::imageNamed(QString::fromLatin1(name)).isNull(), name);
        }
        QVERIFY(UIImage::imageNamed(QStringLiteral("no such picture")).isNull());
        // Rate us is a template image and add_doc_icon is not.
        QVERIFY(UIImage::imageNamed(QStringLiteral("Rate us")).isTemplate());
        QVERIFY(!UIImage::imageNamed(QStringLiteral("add_doc_icon")).isTemplate());
    }
};

// The moc include gives Q_OBJECT its meta-object code, so the private slots can be found and run
// as tests.
TAVRICK_TEST_MAIN(StartupTest)
#include "test_startup.moc"
