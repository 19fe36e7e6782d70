/*
 * Tests the side menu's three rows on a launched app with the menu open: their titles, heights and
 * icons, and what a tap on each does. Row 0 asks for a review prompt, row 1 opens a mail to the
 * support address or, when mail cannot be sent, presents an alert, and row 2 presents a share
 * sheet with the store link, anchored as a popover only on a pad. ConsoleCapture checks the line
 * each tap logs. cleanup resets the mail override and the interface idiom, and cases that change
 * Bundle info values put them back at their end.
 */
#include <QTest>

#include "AppFixture.h"
#include "app/LeftMenuTVCell.h"
#include "app/LeftMenuVC.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/SKStoreReviewController.h"
#include "platform/ui/UIActivityViewController.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPopoverPresentationController.h"
#include "support/ConsoleCapture.h"
#include "support/TestMain.h"

namespace {

// The launched app with its side menu open.
struct OpenMenu : LaunchedApp {
    LeftMenuVC* menu;
    // The menu controller is read from the container before the menu is shown.
    OpenMenu() : menu(qobject_cast<LeftMenuVC*>(container()->leftMenuViewController())) {
        container()->showLeftMenu(false);
    }
    // Taps go through the table's own row call; only the review case clicks with the mouse.
    void tap(int row) { menu->tableViewLefMenu->tapRowAtIndexPath(IndexPath::forRow(row)); }
};

}  // namespace

class LeftMenuTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { View::setAnimationsEnabled(false); }
    void cleanup() {
        // Clearing both keeps a value one case sets from carrying into the next case.
        MFMailComposeViewController::setCanSendMailOverride(std::nullopt);
        UIDevice::currentDevice().setUserInterfaceIdiom(UIUserInterfaceIdiom::unspecified);
    }

    void showsThreeRowsAsTheyAre() {
        OpenMenu app;
        UITableView* table = app.menu->tableViewLefMenu;
        QCOMPARE(table->numberOfRowsInSection(0), 3);
        const QStringList titles{"Rate us", "Support", "Share"};
        for (int row = 0; row < 3; ++row) {
            const IndexPath path = IndexPath::forRow(row);
            // Every row is 60 points tall.
            QCOMPARE(table->rectForRowAtIndexPath(path).height(), 60.0);
            auto* cell = qobject_cast<LeftMenuTVCell*>(table->cellForRowAtIndexPath(path));
            QVERIFY(cell);
            QCOMPARE(cell->menuOptionLbl->text(), titles.at(row));
            QVERIFY(!cell->imageViewLeftMenu->image().isNull());
            QCOMPARE(cell->imageViewLeftMenu->tintColor(), QColor(0, 181, 109));
        }
    }

    void rateUsAsksForTheReviewPrompt() {
        OpenMenu app;
        ConsoleCapture console;
        const auto before = SKStoreReviewController::requests().size();
        // A real tap on the first row.
        QWidget* viewport = app.menu->tableViewLefMenu->viewport();
        // Row 0 spans y 0 to 60 at 60 points a row, so y 30 hits it.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(100, 30));
        QCOMPARE(console.lines(), QStringList{"You tapped cell number 0."});
        // Requests build up across cases, so the count is compared with the one taken before the
        // tap.
        QCOMPARE(SKStoreReviewController::requests().size(), before + 1);
        // The menu stays open after the prompt is asked for.
        QVERIFY(app.container()->isLeftMenuVisible());
    }

    void supportOpensAMailToTheSupportAddress() {
        OpenMenu app;
        MFMailComposeViewController::setCanSendMailOverride(true);
        // With these values the subject becomes "Docs v2.1": the name, a space, "v" and the
        // version.
        Bundle::main().setInfoValue(QStringLiteral("CFBundleName"), QStringLiteral("Docs"));
        Bundle::main().setInfoValue(QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.1"));
        ConsoleCapture console;
        app.tap(1);
        QCOMPARE(console.lines(), QStringList{"You tapped cell number 1."});
        auto* composer = qobject_cast<MFMailComposeViewController*>(app.menu->presentedViewController());
        QVERIFY(composer);
        QCOMPARE(composer->toRecipients(),
                 QStringList{Bundle::main().objectForInfoDictionaryKey(QStringLiteral("SupportEmail")).toString()});
        QCOMPARE(composer->subject(), QStringLiteral("Docs v2.1"));
        QCOMPARE(composer->messageBody(), QStringLiteral("This information will help us to find your issue."));
        QVERIFY(composer->isHTML());

        // Cancelling dismisses the composer while the side menu stays open.
        composer->cancel();
        QTRY_COMPARE(app.menu->presentedViewController(), nullptr);
        QVERIFY(app.container()->isLeftMenuVisible());
        // The name and version are restored for the cases that follow.
        Bundle::main().setInfoValue(QStringLiteral("CFBundleName"), QStringLiteral("Tavrick"));
        Bundle::main().setInfoValue(QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.0"));
    }

    void supportWithoutMailTellsToSetItUp() {
        OpenMenu app;
        MFMailComposeViewController::setCanSendMailOverride(false);
        app.tap(1);
        QCOMPARE(app.menu->presentedViewController(), nullptr);
        // The alert is presented from the container, not from the menu.
        auto* alert = qobject_cast<UIAlertController*>(app.container()->presentedViewController());
        QVERIFY(alert);
        QVERIFY(alert->title().isEmpty());
        QCOMPARE(alert->message(), QStringLiteral("Setup your email first"));
        QCOMPARE(alert->actions().size(), 1);
        QCOMPARE(alert->actions().first()->title(), QStringLiteral("ok"));
        // tapActionWithTitle is true only when an action with that title exists and is tapped.
        QVERIFY(alert->tapActionWithTitle(QStringLiteral("ok")));
        QTRY_COMPARE(app.container()->presentedViewController(), nullptr);
    }

    void shareOffersTheStoreLink_data() {
        QTest::addColumn<bool>("pad");
        QTest::newRow("phone") << false;
        QTest::newRow("pad") << true;
    }
    void shareOffersTheStoreLink() {
        QFETCH(bool, pad);
        // The idiom is set before OpenMenu builds the app, so the share sheet is made under it.
        UIDevice::currentDevice().setUserInterfaceIdiom(pad ? UIUserInterfaceIdiom::pad : UIUserInterfaceIdiom::phone);
        OpenMenu app;
        ConsoleCapture console;
        app.tap(2);
        QCOMPARE(console.lines(), QStringList{"You tapped cell number 2."});
        auto* sheet = qobject_cast<UIActivityViewController*>(app.menu->presentedViewController());
        QVERIFY(sheet);
        const QUrl link(Bundle::main().objectForInfoDictionaryKey(QStringLiteral("AppStoreLink")).toString());
        QCOMPARE(sheet->activityItems(), QVariantList{link});
        UIPopoverPresentationController* popover = sheet->popoverPresentationController();
        // Only on a pad does the sheet get a popover, anchored on the menu's table.
        QCOMPARE(popover != nullptr, pad);
        if (pad) QCOMPARE(popover->sourceView(), app.menu->tableViewLefMenu);
    }

    void shareWithoutAUsableLinkDoesNothing() {
        OpenMenu app;
        const QVariant saved = Bundle::main().objectForInfoDictionaryKey(QStringLiteral("AppStoreLink"));
        // A value that does not parse as a link makes the tap present nothing.
        Bundle::main().setInfoValue(QStringLiteral("AppStoreLink"), QStringLiteral("not a link"));
        app.tap(2);
        QCOMPARE(app.menu->presentedViewController(), nullptr);
        // The saved link is put back for the cases that follow.
        Bundle::main().setInfoValue(QStringLiteral("AppStoreLink"), saved);
    }
};

TAVRICK_TEST_MAIN(LeftMenuTest)
#include "test_left_menu.moc"
