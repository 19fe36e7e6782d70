/*
 * Tests alerts and action sheets. Each test builds a PresentingScreen, a 390 by 844 view
 * controller, creates a UIAlertController and adds actions, presents it, and then checks what is
 * presented, the widgets found by their button text, and what taps do. Animations are turned off
 * once for the whole case; a few checks still use QTRY_ to wait for a deletion or a handler that
 * runs later. cleanup resets the shared device idiom after each test, because one test switches it
 * to pad. The last test covers UIAlertView, which shows its message as a UIAlertController over
 * what the key window has on screen.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "PresentingScreen.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UIPopoverPresentationController.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIWindow.h"
#include "support/TestMain.h"

namespace {

UIAlertController* presentedAlert(const PresentingScreen& screen) {
    // presentedViewController is null when nothing is presented, so the cast also yields null,
    // which several tests compare against.
    return qobject_cast<UIAlertController*>(screen.controller.presentedViewController());
}

QPushButton* buttonTitled(UIAlertController* alert, const QString& title) {
    // Searches every descendant push button and returns the first whose text matches exactly, or
    // nullptr, as for Cancel in a pad popover.
    for (auto* button : alert->view()->findChildren<QPushButton*>()) {
        if (button->text() == title) return button;
    }
    return nullptr;
}

}  // namespace

class AlertsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { View::setAnimationsEnabled(false); }
    // The device is shared, so the pad idiom set by one test would otherwise affect every test
    // after it.
    void cleanup() { UIDevice::currentDevice().setUserInterfaceIdiom(UIUserInterfaceIdiom::unspecified); }

    void presentedAlertShowsItsTextsAndActions() {
        PresentingScreen screen;
        auto* alert = UIAlertController::alertControllerWithTitle(
            QStringLiteral("Tavrick"), QStringLiteral("Are you sure you want to delete this document?"),
            UIAlertControllerStyle::alert);
        alert->addAction(QStringLiteral("Yes, delete!"), UIAlertActionStyle::destructive);
        alert->addAction(QStringLiteral("Cancel"), UIAlertActionStyle::cancel);
        screen.controller.presentViewController(alert, true);

        QCOMPARE(presentedAlert(screen), alert);
        QCOMPARE(alert->title(), QStringLiteral("Tavrick"));
        QCOMPARE(alert->message(), QStringLiteral("Are you sure you want to delete this document?"));
        QCOMPARE(alert->actions().size(), 2);
        QCOMPARE(alert->actions()[0]->style(), UIAlertActionStyle::destructive);
        // Only an action sheet on the pad gets a popover controller; a phone alert has none.
        QCOMPARE(alert->popoverPresentationController(), nullptr);

        const auto labels = alert->view()->findChildren<QLabel*>();
        QVERIFY(std::any_of(labels.begin(), labels.end(),
                            [](QLabel* l) { return l->isVisible() && l->text() == "Tavrick"; }));
        QPushButton* destroy = buttonTitled(alert, QStringLiteral("Yes, delete!"));
        QVERIFY(destroy && destroy->isVisible());
        // The button's centre, mapped into window coordinates, must fall inside the window, so the
        // button is really on screen.
        QVERIFY(alert->view()->window()->rect().contains(
            destroy->mapTo(alert->view()->window(), destroy->rect().center())));
    }

    void tapDismissesThenRunsTheHandlerOnce() {
        PresentingScreen screen;
        auto* alert = UIAlertController::alertControllerWithTitle(
            QStringLiteral("Successfull"), QStringLiteral("PDF split successfully."), UIAlertControllerStyle::alert);
        int runs = 0;
        // Starts non-null so that a handler which never runs, or runs while the alert is still
        // presented, fails the nullptr check.
        UIViewController* presentedDuringHandler = &screen.controller;
        alert->addAction(QStringLiteral("OK"), UIAlertActionStyle::defaultStyle, [&] {
            ++runs;
            presentedDuringHandler = screen.controller.presentedViewController();
            // A handler may present the next alert at once.
            auto* next =
                UIAlertController::alertControllerWithTitle(QStringLiteral("Next"), {}, UIAlertControllerStyle::alert);
            next->addAction(QStringLiteral("Ok"), UIAlertActionStyle::defaultStyle);
            screen.controller.presentViewController(next, true);
        });
        screen.controller.presentViewController(alert, true);
        QPointer<UIAlertController> watched = alert;

        QPushButton* ok = buttonTitled(alert, QStringLiteral("OK"));
        QTest::mouseClick(ok, Qt::LeftButton);
        // The second click on the same button must not run the handler a second time.
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(runs, 1);
        // The handler runs only after the alert is dismissed, which is why it can present the next
        // alert straight away.
        QCOMPARE(presentedDuringHandler, nullptr);
        // The dismissed alert is deleted later, and the QPointer clears once that happens.
        QTRY_VERIFY(watched.isNull());
        QVERIFY(presentedAlert(screen));
        QCOMPARE(presentedAlert(screen)->title(), QStringLiteral("Next"));
    }

    void editsEnableAnActionAndTheHandlerReadsTheField() {
        PresentingScreen screen;
        auto* alert = UIAlertController::alertControllerWithTitle(QStringLiteral("Rename document"), {},
                                                                  UIAlertControllerStyle::alert);
        // Declared first so the textEdited lambda can capture it by reference; addAction assigns
        // it below, before any edit can happen.
        UIAlertActionPtr rename;
        alert->addTextField([&](UITextField* field) {
            field->setPlaceholder(QStringLiteral("Report"));
            field->setText(QStringLiteral("Report"));
            QObject::connect(field, &QLineEdit::textEdited, [&](const QString& text) {
                // Enabled only for non-blank text that differs from the old name: "Invoice"
                // enables it, while "  " or "Report" do not.
                rename->setEnabled(!text.trimmed().isEmpty() && text != QStringLiteral("Report"));
            });
        });
        QString renamedTo;
        rename = alert->addAction(QStringLiteral("Rename"), UIAlertActionStyle::defaultStyle,
                                  [&] { renamedTo = alert->textFields().first()->text(); });
        alert->addAction(QStringLiteral("Cancel"), UIAlertActionStyle::cancel);
        // Starts disabled because the field still holds the unchanged name.
        rename->setEnabled(false);
        screen.controller.presentViewController(alert, true);

        QCOMPARE(alert->textFields().size(), 1);
        UITextField* field = alert->textFields().first();
        // The placeholder also serves as the field's accessible name.
        QCOMPARE(field->accessibleName(), QStringLiteral("Report"));
        QVERIFY(!buttonTitled(alert, QStringLiteral("Rename"))->isEnabled());
        // Tapping a disabled action returns false, runs nothing and leaves the alert presented.
        QVERIFY(!alert->tapActionWithTitle(QStringLiteral("Rename")));
        QCOMPARE(presentedAlert(screen), alert);

        // Selecting all first makes the typed text replace "Report"; keyClicks emits textEdited,
        // which enables Rename.
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("Invoice"));
        QVERIFY(buttonTitled(alert, QStringLiteral("Rename"))->isEnabled());
        QVERIFY(alert->tapActionWithTitle(QStringLiteral("Rename")));
        QCOMPARE(renamedTo, QStringLiteral("Invoice"));
        // An enabled action runs its handler with the field's current text and dismisses the
        // alert.
        QCOMPARE(presentedAlert(screen), nullptr);
    }

    void buttonsSitSideBySideOnlyForTwoActionsOfAnAlert_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("alert, two") << int(UIAlertControllerStyle::alert) << 2 << true;
        QTest::newRow("alert, three") << int(UIAlertControllerStyle::alert) << 3 << false;
        QTest::newRow("sheet, two") << int(UIAlertControllerStyle::actionSheet) << 2 << false;
    }
    void buttonsSitSideBySideOnlyForTwoActionsOfAnAlert() {
        QFETCH(int, style);
        QFETCH(int, count);
        QFETCH(bool, sideBySide);
        PresentingScreen screen;
        auto* alert = UIAlertController::alertControllerWithTitle(
            QStringLiteral("Delete"), QStringLiteral("Are you sure?"), UIAlertControllerStyle(style));
        for (int i = 0; i < count; ++i)
            alert->addAction(QStringLiteral("Action %1").arg(i), UIAlertActionStyle::defaultStyle);
        screen.controller.presentViewController(alert, false);
        QWidget* window = screen.controller.view()->window();
        auto top = [&](int i) {
            QPushButton* b = buttonTitled(alert, QStringLiteral("Action %1").arg(i));
            return b->mapTo(window, QPoint(0, 0)).y();
        };
        // Equal top edges mean the buttons share a row: two actions of an alert sit side by side,
        // while three actions, or any sheet, stack.
        QCOMPARE(top(0) == top(1), sideBySide);
    }

    void actionSheetPutsCancelApartAndATapOutsideCancels() {
        PresentingScreen screen;
        auto* sheet = UIAlertController::alertControllerWithTitle(
            QStringLiteral("Delete"), QStringLiteral("Are you sure?"), UIAlertControllerStyle::actionSheet);
        QStringList ran;
        sheet->addAction(QStringLiteral("Current page"), UIAlertActionStyle::defaultStyle, [&] { ran << "page"; });
        sheet->addAction(QStringLiteral("Cancel"), UIAlertActionStyle::cancel, [&] { ran << "cancel"; });
        screen.controller.presentViewController(sheet, true);
        QWidget* window = screen.controller.view()->window();

        QPushButton* cancel = buttonTitled(sheet, QStringLiteral("Cancel"));
        QPushButton* page = buttonTitled(sheet, QStringLiteral("Current page"));
        // Cancel sits in a separate container from the other actions.
        QVERIFY(cancel->parentWidget() != page->parentWidget());
        QVERIFY(cancel->mapTo(window, QPoint(0, 0)).y() > page->mapTo(window, QPoint(0, 0)).y());
        // The sheet sits in the lower half of the screen: page's top is below 844 / 2 = 422.
        QVERIFY(page->mapTo(window, QPoint(0, 0)).y() > window->height() / 2);

        // Point (195, 100) lies above the sheet in the lower half, so it counts as a tap outside:
        // it runs the cancel handler and dismisses.
        QTest::mouseClick(sheet->view(), Qt::LeftButton, {}, QPoint(195, 100));
        QCOMPARE(ran, QStringList{QStringLiteral("cancel")});
        QCOMPARE(presentedAlert(screen), nullptr);
    }

    void tapOutsideASheetWithoutCancelKeepsIt() {
        PresentingScreen screen;
        auto* sheet = UIAlertController::alertControllerWithTitle({}, {}, UIAlertControllerStyle::actionSheet);
        sheet->addAction(QStringLiteral("Only"), UIAlertActionStyle::defaultStyle);
        screen.controller.presentViewController(sheet, false);
        // Without a cancel action, a tap outside does nothing and the sheet stays presented.
        QTest::mouseClick(sheet->view(), Qt::LeftButton, {}, QPoint(195, 100));
        QCOMPARE(presentedAlert(screen), sheet);
    }

    void onThePadAnActionSheetIsAnAnchoredPopover() {
        // Set before any controller is built, since the popover check below is made before
        // presenting.
        UIDevice::currentDevice().setUserInterfaceIdiom(UIUserInterfaceIdiom::pad);
        PresentingScreen screen;
        auto* anchor = new QWidget(screen.controller.view());
        anchor->setGeometry(300, 40, 60, 30);
        auto* alert =
            UIAlertController::alertControllerWithTitle(QStringLiteral("A"), {}, UIAlertControllerStyle::alert);
        QCOMPARE(alert->popoverPresentationController(), nullptr);
        // This alert is never presented, so the test deletes it itself.
        delete alert;

        auto* sheet = UIAlertController::alertControllerWithTitle(
            QStringLiteral("Delete"), QStringLiteral("Are you sure?"), UIAlertControllerStyle::actionSheet);
        bool cancelled = false;
        sheet->addAction(QStringLiteral("Entire document"), UIAlertActionStyle::defaultStyle);
        sheet->addAction(QStringLiteral("Cancel"), UIAlertActionStyle::cancel, [&] { cancelled = true; });
        QVERIFY(sheet->popoverPresentationController());
        sheet->popoverPresentationController()->setSourceView(anchor);
        screen.controller.presentViewController(sheet, true);

        QWidget* window = screen.controller.view()->window();
        QPushButton* entire = buttonTitled(sheet, QStringLiteral("Entire document"));
        QVERIFY(entire->isVisible());
        // The popover opens below its anchor: anchor bottom is 40 + 30 - 1 = 69, and the button's
        // top must be greater.
        QVERIFY(entire->mapTo(window, QPoint(0, 0)).y() > anchor->geometry().bottom());
        QVERIFY(!buttonTitled(sheet, QStringLiteral("Cancel")));  // the tap outside is the cancel

        // Dismissing the popover counts as a cancel; its handler may run later, hence QTRY_VERIFY.
        screen.controller.dismissViewControllerAnimated(true);
        QTRY_VERIFY(cancelled);
    }

    void legacyAlertShowsInTheKeyWindowAndItsButtonClosesIt() {
        // makeKeyAndVisible below makes this the key window, which UIAlertView presents into.
        UIWindow window(QRectF(0, 0, 390, 844));
        auto* root = new UIViewController;
        window.setRootViewController(root);
        window.makeKeyAndVisible();
        auto* presented = new UIViewController;
        root->presentViewController(presented, false);

        auto* legacy = new UIAlertView;
        legacy->setMessage(QStringLiteral("Setup your email first"));
        // addButtonWithTitle returns the index of the new button, 0 for the first.
        QCOMPARE(legacy->addButtonWithTitle(QStringLiteral("ok")), 0);
        QPointer<UIAlertView> watched = legacy;
        legacy->show();

        // The alert goes on top of the topmost presented controller, not on root.
        auto* alert = qobject_cast<UIAlertController*>(presented->presentedViewController());
        QVERIFY(alert);  // above what is on screen
        QCOMPARE(alert->title(), QString());
        QCOMPARE(alert->message(), QStringLiteral("Setup your email first"));
        QCOMPARE(alert->actions().size(), 1);
        QVERIFY(alert->tapActionWithTitle(QStringLiteral("ok")));
        QCOMPARE(presented->presentedViewController(), nullptr);
        // The UIAlertView deletes itself once its button has closed the alert.
        QTRY_VERIFY(watched.isNull());
    }
};

TAVRICK_TEST_MAIN(AlertsTest)
#include "test_alerts.moc"
