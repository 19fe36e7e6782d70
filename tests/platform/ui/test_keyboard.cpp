/*
 * Checks how the UI layer behaves for keyboard and screen-reader users, by sending real key and
 * mouse events to a shown window. Each test builds screens, alerts, sheets, a side menu or
 * overlays, then checks where the focus lands, which actions ran and what is still presented.
 * Before every test, init builds a navigation stack whose root screen holds one button, and shows
 * it in a new window. cleanup destroys that window, and its screens with it. Animations are
 * switched off once, so most checks can follow a press at once; checks that may still lag poll
 * with the QTRY_ macros.
 */
#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include "platform/ui/FocusRing.h"
#include "platform/ui/MFMailComposeViewController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/SideMenuController.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDocumentPickerViewController.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIWindow.h"
#include "support/TestMain.h"
#include "support/WindowTaps.h"

namespace {

// A screen whose view holds buttons named and placed as given, made in the order given.
UIViewController* screenWithButtons(const QList<std::pair<QString, QRect>>& buttons, const QString& title = {}) {
    auto* screen = new UIViewController;
    screen->setTitle(title);
    // Buttons are children of the view, so the view owns them. Their frames, not the order they
    // are made in, are what the tab-order test depends on.
    for (const auto& [name, frame] : buttons) {
        auto* button = new UIButton(screen->view());
        // The object name is what named() looks up; the accessible name is what screen readers are
        // given.
        button->setObjectName(name);
        button->setAccessibleName(name);
        button->setGeometry(frame);
    }
    return screen;
}

QWidget* named(const UIViewController* screen, const QString& name) {
    // findChild searches all descendants and returns the first match, or null when no widget has
    // the name.
    return screen->viewIfLoaded()->findChild<QWidget*>(name);
}

// "cancel:Title" and "destructive:Title" give those styles; a plain title the default style.
UIAlertActionPtr actionFrom(const QString& written, QStringList* tapped) {
    // Example: "destructive:Yes, delete!" gives the destructive style and the title "Yes,
    // delete!", while "Cancel" keeps the default style and the whole text.
    UIAlertActionStyle style = UIAlertActionStyle::defaultStyle;
    QString title = written;
    if (written.startsWith("cancel:")) style = UIAlertActionStyle::cancel;
    if (written.startsWith("destructive:")) style = UIAlertActionStyle::destructive;
    // section(':', 1) keeps everything after the first colon, so "cancel:a:b" gives the title
    // "a:b".
    if (written.contains(':')) title = written.section(':', 1);
    // The handler records the stripped title, so tests compare titles as shown rather than as
    // written. The list must outlive the alert.
    return UIAlertAction::actionWithTitle(title, style, [tapped, title] { tapped->append(title); });
}

QAccessibleInterface* accessibleAncestor(QWidget* widget, QAccessible::Role role) {
    // Starts at the widget's own interface, so the widget itself can be the match. Null comes back
    // when no interface up the chain has the role.
    for (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget); iface; iface = iface->parent()) {
        if (iface->role() == role) return iface;
    }
    return nullptr;
}

// What a screen reader is told of a widget shown as an alert: its name, when it is one.
QString alertHeardFrom(QWidget* widget) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    // An empty result stands for "not heard", so the caller skips other roles and alerts that are
    // already hidden.
    if (!iface || iface->role() != QAccessible::AlertMessage || iface->state().invisible) return {};
    return iface->text(QAccessible::Name);
}

// One counter serves both delegates. Picking documents is ignored; only cancellations are counted.
struct CancelCounter : UIDocumentPickerDelegate, MFMailComposeViewControllerDelegate {
    int cancels = 0;
    void documentPickerDidPickDocumentsAtURLs(UIDocumentPickerViewController*, const QList<QUrl>&) override {}
    void documentPickerWasCancelled(UIDocumentPickerViewController*) override { ++cancels; }
    void mailComposeControllerDidFinish(MFMailComposeViewController* composer, MFMailComposeResult result,
                                        const QString&) override {
        if (result == MFMailComposeResult::cancelled) ++cancels;
        // The delegate dismisses the composer itself, whatever the result; the test waits for the
        // presented screen to clear.
        composer->dismissViewControllerAnimated(true);
    }
};

}  // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

    std::unique_ptr<UIWindow> window_;
    // Owned by the window's screen hierarchy, not by the test, and rebuilt in init before every
    // test.
    UINavigationController* navigation_ = nullptr;
    UIViewController* root_ = nullptr;

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Keys go to the window handle, so they reach whichever widget has the focus, as a typed
        // key would.
        QTest::keyClick(window_->windowHandle(), key, modifiers);
    }
    void pressMouseBackButton() {
        const QPoint middle = window_->rect().center();
        // Press and release are both sent, at the window's centre, with no modifiers.
        QTest::mousePress(window_->windowHandle(), Qt::BackButton, {}, middle);
        QTest::mouseRelease(window_->windowHandle(), Qt::BackButton, {}, middle);
    }
    // The strings match the rows of backKeysGoBackFromPushedScreens_data; any other string sends
    // nothing.
    void goBackWith(const QString& way) {
        if (way == "Escape") press(Qt::Key_Escape);
        if (way == "Alt+Left") press(Qt::Key_Left, Qt::AltModifier);
        if (way == "mouse back button") pressMouseBackButton();
    }
    void showWindow(UIViewController* root) {
        // Replaces any earlier window, destroying it and its screens. Tests that need a different
        // root call this again after init.
        window_ = std::make_unique<UIWindow>(QRectF(0, 0, 390, 844));
        window_->setRootViewController(root);
        window_->makeKeyAndVisible();
        // Waits until the window is active, so the key events that follow have a focus to reach.
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }
    // The focused widget inside this window, or null when there is none.
    QWidget* focus() const { return window_->focusWidget(); }

private Q_SLOTS:
    void initTestCase() { View::setAnimationsEnabled(false); }

    void init() {
        root_ = screenWithButtons({{"rootButton", QRect(20, 100, 120, 44)}}, "Documents");
        navigation_ = new UINavigationController(root_);
        showWindow(navigation_);
    }

    // Destroying the window after each test keeps one test's screens and focus from leaking into
    // the next.
    void cleanup() { window_.reset(); }

    void alertKeys_data() {
        // Each action is written in the form read by actionFrom. "preferred" is an index into the
        // actions, or -1 for none. "keys" are space-separated key names. "closes" says whether the
        // alert is gone afterwards.
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<int>("preferred");
        QTest::addColumn<bool>("sheet");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("tapped");  // empty: none
        QTest::addColumn<bool>("closes");

        const QStringList ok{"OK"};
        const QStringList deletion{"destructive:Yes, delete!", "cancel:Cancel"};
        const QStringList lock{"Lock", "Cancel"};
        const QStringList three{"Camera", "Library", "Files"};
        QTest::newRow("one action: Escape") << ok << -1 << false << "Escape"
                                            << "OK" << true;
        QTest::newRow("one action: Enter") << ok << -1 << false << "Enter"
                                           << "OK" << true;
        QTest::newRow("cancel action: Escape") << deletion << -1 << false << "Escape"
                                               << "Cancel" << true;
        // Side by side the cancel button comes first, so the focus starts there, not on Delete.
        QTest::newRow("cancel action: Enter") << deletion << -1 << false << "Enter"
                                              << "Cancel" << true;
        QTest::newRow("cancel action: Tab, Enter") << deletion << -1 << false << "Tab Enter"
                                                   << "Yes, delete!" << true;
        // Lock is preferred, so Enter runs Lock even though Lock comes first and has no special
        // style.
        QTest::newRow("preferred: Enter") << lock << 0 << false << "Enter"
                                          << "Lock" << true;
        // Neither action has the cancel style, so Escape runs the action that is not preferred.
        QTest::newRow("preferred: Escape is the other") << lock << 0 << false << "Escape"
                                                        << "Cancel" << true;
        // Here Cancel is preferred; this row expects the focus to start on it, so Space presses
        // Cancel.
        QTest::newRow("preferred: Space on the focus") << lock << 1 << false << "Space"
                                                       << "Cancel" << true;
        // With three plain actions and no cancel, Escape has no answer to choose, so nothing runs
        // and the alert stays up.
        QTest::newRow("several, no cancel: Escape keeps it") << three << -1 << false << "Escape"
                                                             << "" << false;
        // The same actions as a sheet: Escape dismisses it without running any action.
        QTest::newRow("sheet without cancel: Escape dismisses") << three << -1 << true << "Escape"
                                                                << "" << true;
        QTest::newRow("sheet: Escape is cancel") << QStringList{"Camera", "cancel:Cancel"} << -1 << true << "Escape"
                                                 << "Cancel" << true;
    }

    // An alert holds the keyboard while it is shown; it goes with its answer and the focus comes
    // back to where it was.
    void alertKeys() {
        QFETCH(QStringList, actions);
        QFETCH(int, preferred);
        QFETCH(bool, sheet);
        QFETCH(QString, keys);
        QFETCH(QString, tapped);
        QFETCH(bool, closes);

        QWidget* rootButton = named(root_, "rootButton");
        // One Tab puts the keyboard focus on the root's button, so the test can check that the
        // focus returns there.
        press(Qt::Key_Tab);
        QCOMPARE(focus(), rootButton);

        QStringList taps;
        auto* alert = UIAlertController::alertControllerWithTitle(
            "Title", "Message", sheet ? UIAlertControllerStyle::actionSheet : UIAlertControllerStyle::alert);
        for (const QString& written : actions) alert->addAction(actionFrom(written, &taps));
        if (preferred >= 0) alert->setPreferredAction(alert->actions().at(preferred));
        root_->presentViewController(alert, true);
        // Presenting moves the focus into the alert straight away; the check does not wait.
        QVERIFY(alert->view()->isAncestorOf(focus()));
        // A ring shows because the earlier focus came from the keyboard.
        // tabFollowsReadingOrderWithAVisibleRing checks that a tap leaves none.
        QCOMPARE(FocusRing::shownIn(window_.get())->target(), focus());  // the keyboard is in use

        const QMap<QString, Qt::Key> keyNamed{
            {"Escape", Qt::Key_Escape}, {"Enter", Qt::Key_Return}, {"Tab", Qt::Key_Tab}, {"Space", Qt::Key_Space}};
        // Keys are pressed in the order written; for example, "Tab Enter" sends Tab and then
        // Return.
        for (const QString& key : keys.split(' ')) press(keyNamed.value(key));

        QCOMPARE(taps, tapped.isEmpty() ? QStringList{} : QStringList{tapped});
        // closes is true exactly when nothing is left presented on the root.
        QCOMPARE(!root_->presentedViewController(), closes);
        // No key sent to an alert may pop the navigation stack behind it.
        QCOMPARE(navigation_->viewControllers().size(), 1);
        if (closes) QCOMPARE(focus(), rootButton);
    }

    // A text field in an alert takes the focus. Tab cycles inside the alert, and Enter runs the
    // preferred action only once that action is enabled.
    void tabStaysInsideAnAlertAndEnterSubmitsItsField() {
        QStringList taps;
        QString submitted;
        auto* alert = UIAlertController::alertControllerWithTitle("Enter password", {}, UIAlertControllerStyle::alert);
        alert->addTextField([](UITextField* field) { field->setPlaceholder("Password"); });
        // The handler reads the field through a QPointer, so it never touches a deleted alert; the
        // alert may go away once it is dismissed.
        QPointer<UIAlertController> guard(alert);
        const auto lock = UIAlertAction::actionWithTitle("Lock", UIAlertActionStyle::defaultStyle,
                                                         [&] { submitted = guard->textFields().first()->text(); });
        lock->setEnabled(false);
        // Lock is enabled only while the field holds text. Making the action the connection's
        // context ends the connection along with the action.
        QObject::connect(alert->textFields().first(), &QLineEdit::textChanged, lock.get(),
                         [action = lock.get()](const QString& text) { action->setEnabled(!text.isEmpty()); });
        alert->addAction(lock);
        alert->addAction(actionFrom("Cancel", &taps));
        alert->setPreferredAction(lock);
        root_->presentViewController(alert, true);

        UITextField* field = alert->textFields().first();
        QCOMPARE(focus(), field);
        // Enter while Lock is disabled does nothing.
        press(Qt::Key_Return);
        QCOMPARE(root_->presentedViewController(), alert);

        for (const QChar c : QStringLiteral("s3cret")) {
            // Key_unknown with the character as text types each letter into the focused field.
            QTest::sendKeyEvent(QTest::Click, window_->windowHandle(), Qt::Key_unknown, c.toLatin1(), Qt::NoModifier);
        }
        QCOMPARE(field->text(), QStringLiteral("s3cret"));

        QSet<QWidget*> reached;
        // Three Tabs and then three Backtabs; the focus must stay inside the alert after each
        // press, and the message names whatever escaped.
        for (int i = 0; i < 6; ++i) {
            press(i < 3 ? Qt::Key_Tab : Qt::Key_Backtab);
            QVERIFY2(alert->view()->isAncestorOf(focus()), qPrintable(focus()->objectName()));
            reached.insert(focus());
        }
        // Six presses reach only three distinct widgets, so both directions wrap within the alert.
        QCOMPARE(reached.size(), 3);  // the field and both buttons

        while (focus() != field) press(Qt::Key_Tab);
        // Key_Enter, the keypad key, submits just as Return does. Only Lock runs; Cancel's handler
        // records nothing.
        press(Qt::Key_Enter);
        QCOMPARE(submitted, QStringLiteral("s3cret"));
        QVERIFY(taps.isEmpty());
        QVERIFY(!root_->presentedViewController());
    }

    void backKeysGoBackFromPushedScreens_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("Alt+Left") << "Alt+Left";
        QTest::newRow("mouse back button") << "mouse back button";
    }

    void backKeysGoBackFromPushedScreens() {
        QFETCH(QString, way);
        navigation_->pushViewController(screenWithButtons({{"pushedButton", QRect(20, 100, 120, 44)}}), false);
        goBackWith(way);
        // Popping may finish after the key press, so the check polls.
        QTRY_COMPARE(navigation_->topViewController(), root_);
        // The root is never popped.
        goBackWith(way);
        // A second press on the root leaves the stack as it was.
        QCOMPARE(navigation_->viewControllers().size(), 1);

        // A custom back button's action is the way back.
        UIViewController* custom = screenWithButtons({});
        int backs = 0;
        // With a back action set, the back key runs that action instead of popping, so custom
        // stays on top and backs counts each use.
        custom->navigationItem().setBackAction([&backs] { ++backs; });
        navigation_->pushViewController(custom, false);
        goBackWith(way);
        QCOMPARE(backs, 1);
        QCOMPARE(navigation_->topViewController(), custom);

        // An alert up takes the key; the screen stays.
        QStringList taps;
        auto* alert = UIAlertController::alertControllerWithTitle("Successfull", "PDF split successfully.",
                                                                  UIAlertControllerStyle::alert);
        alert->addAction(actionFrom("OK", &taps));
        custom->presentViewController(alert, true);
        // With the alert up, the back key acts as the alert's Escape. The alert's only action, OK,
        // runs, and the screen's back action does not.
        goBackWith(way);
        QCOMPARE(taps, QStringList{"OK"});
        QCOMPARE(backs, 1);
        QCOMPARE(navigation_->topViewController(), custom);
    }

    void backKeysCloseSheetsAsTheirCancelWould() {
        // A sheet without a way back of its own is dismissed; one that is modal in
        // presentation stays.
        auto* sheet = screenWithButtons({{"sheetButton", QRect(20, 20, 100, 44)}}, "Settings");
        root_->presentViewController(sheet, true);
        QCOMPARE(focus(), named(sheet, "sheetButton"));
        press(Qt::Key_Escape);
        // A plain presented screen has no back step of its own, so Escape dismisses it.
        QVERIFY(!root_->presentedViewController());

        auto* modal = screenWithButtons({}, "Settings");
        // Modal in presentation, the screen ignores Escape and stays presented.
        modal->setModalInPresentation(true);
        root_->presentViewController(modal, true);
        press(Qt::Key_Escape);
        QCOMPARE(root_->presentedViewController(), modal);
        QCOMPARE(navigation_->viewControllers().size(), 1);
    }

    // The platform's own screens close on Escape as their Cancel would, whatever control inside
    // them has the focus.
    void platformScreensCloseOnEscapeAsCancel() {
        // The counter lives on the stack and must outlive both presented screens that point to it
        // as their delegate.
        CancelCounter counter;
        auto* picker = new UIDocumentPickerViewController({UTType::pdf}, UIDocumentPickerMode::importCopy);
        picker->setDelegate(&counter);
        root_->presentViewController(picker, true);
        QVERIFY(picker->view()->isAncestorOf(focus()));
        press(Qt::Key_Escape);
        // The picker reports its cancellation through the delegate; the check polls because this
        // may come after the key press.
        QTRY_COMPARE(counter.cancels, 1);
        QTRY_VERIFY(!root_->presentedViewController());

        auto* composer = new MFMailComposeViewController;
        composer->setMailComposeDelegate(&counter);
        root_->presentViewController(composer, true);
        // The composer opens with the focus on its recipient field, named "mailTo".
        QCOMPARE(focus()->objectName(), QStringLiteral("mailTo"));  // no recipients yet
        // Backtab from the recipient field lands on Cancel, not Send, while there is no recipient.
        press(Qt::Key_Backtab);                                     // Send waits for a recipient
        QCOMPARE(focus()->objectName(), QStringLiteral("mailCancel"));
        press(Qt::Key_Escape);
        // Escape counts as the composer's cancel. The delegate then dismisses it and raises the
        // count from 1 to 2.
        QTRY_COMPARE(counter.cancels, 2);
        QTRY_VERIFY(!root_->presentedViewController());
        QCOMPARE(navigation_->viewControllers().size(), 1);
    }

    // While a progress overlay covers the top screen, Escape does not pop it; once the overlay is
    // gone, Escape pops again.
    void nothingGoesBackWhileAProgressOverlayIsUp() {
        auto* pushed = screenWithButtons({});
        navigation_->pushViewController(pushed, false);
        ProgressOverlay::showHUDAddedTo(pushed->view(), false);
        press(Qt::Key_Escape);
        QCOMPARE(navigation_->topViewController(), pushed);
        ProgressOverlay::hideHUDForView(pushed->view(), false);
        // Waits until the overlay has really gone before pressing Escape again.
        QTRY_VERIFY(!ProgressOverlay::isShownOn(pushed->view()));
        press(Qt::Key_Escape);
        QTRY_COMPARE(navigation_->topViewController(), root_);
    }

    // The open menu takes the focus and keeps Tab; Escape closes it and the focus comes back.
    void theSideMenuHoldsTheKeyboardUntilEscapeClosesIt() {
        auto* content = screenWithButtons({{"contentButton", QRect(20, 100, 120, 44)}});
        auto* menu = screenWithButtons({{"Home", QRect(20, 100, 120, 44)}, {"Settings", QRect(20, 200, 120, 44)}});
        auto* container = new SideMenuController(content, menu);
        // A new window with the side-menu container as its root replaces the one made by init.
        showWindow(container);
        press(Qt::Key_Tab);
        QCOMPARE(focus(), named(content, "contentButton"));

        // Opening the menu moves the focus to its first button at once.
        container->showLeftMenu(false);
        QCOMPARE(focus(), named(menu, "Home"));
        press(Qt::Key_Tab);
        QCOMPARE(focus(), named(menu, "Settings"));
        press(Qt::Key_Tab);
        // Tab from the last menu button wraps back to the first, never into the content.
        QCOMPARE(focus(), named(menu, "Home"));

        press(Qt::Key_Escape);
        QVERIFY(!container->isLeftMenuVisible());
        QCOMPARE(focus(), named(content, "contentButton"));
        // With the menu already closed, Escape changes nothing.
        press(Qt::Key_Escape);  // nothing left to close
        QVERIFY(!container->isLeftMenuVisible());
    }

    // Tab goes through lines top to bottom, each left to right, whatever order the controls were
    // made in; hidden and disabled controls are skipped. The ring shows on the keyboard's focus
    // only.
    void tabFollowsReadingOrderWithAVisibleRing() {
        // The buttons are made out of reading order. Tops a few pixels apart still share a line:
        // topLeft at y 16 comes before topRight at y 10, and middleLeft at y 306 before
        // middleRight at y 300.
        auto* screen = screenWithButtons({{"bottom", QRect(20, 600, 100, 44)},
                                          {"middleRight", QRect(200, 300, 100, 44)},
                                          {"topRight", QRect(200, 10, 100, 44)},
                                          {"middleLeft", QRect(20, 306, 100, 30)},
                                          {"topLeft", QRect(20, 16, 100, 30)},
                                          {"hidden", QRect(20, 400, 100, 44)},
                                          {"disabled", QRect(20, 500, 100, 44)}});
        named(screen, "hidden")->hide();
        named(screen, "disabled")->setEnabled(false);
        // The field is made last but placed lowest, so it is the last stop on the way down.
        auto* field = new QLineEdit(screen->view());
        field->setObjectName("field");
        field->setGeometry(20, 700, 200, 30);
        showWindow(screen);

        QStringList forward{focus()->objectName()};  // the window starts on its first control
        // Six Tabs visit the five other controls and then wrap back to topLeft.
        for (int i = 0; i < 6; ++i) {
            press(Qt::Key_Tab);
            forward.append(focus()->objectName());
        }
        QCOMPARE(forward,
                 (QStringList{"topLeft", "topRight", "middleLeft", "middleRight", "bottom", "field", "topLeft"}));
        // Backtab from topLeft wraps round to the last control, the field.
        press(Qt::Key_Backtab);
        QCOMPARE(focus()->objectName(), QStringLiteral("field"));

        FocusRing* ring = FocusRing::shownIn(window_.get());
        QVERIFY(ring && ring->isVisible());
        QCOMPARE(ring->target(), field);
        // The ring's frame, in window coordinates, must enclose the field's whole rectangle.
        QVERIFY(ring->geometry().contains(QRect(field->mapTo(window_.get(), QPoint(0, 0)), field->size())));
        // Screen readers pass over the ring: the window's accessible children are its controls.
        QAccessibleInterface* windowNode = QAccessible::queryAccessibleInterface(window_.get());
        // No accessible child of the window may be the ring.
        for (int i = 0; i < windowNode->childCount(); ++i) QVERIFY(windowNode->child(i)->object() != ring);

        // A click puts the focus somewhere without a ring; an alert opened then wears none.
        auto* other = new QLineEdit(screen->view());
        other->setGeometry(20, 760, 200, 30);
        other->show();
        // A tap moves the focus without the keyboard, so the ring goes away.
        WindowTaps::tapCentreOf(other);
        QCOMPARE(focus(), other);
        QVERIFY(!FocusRing::shownIn(window_.get()));
        auto* alert = UIAlertController::alertControllerWithTitle("Successfull", {}, UIAlertControllerStyle::alert);
        alert->addAction("OK", UIAlertActionStyle::defaultStyle);
        screen->presentViewController(alert, true);
        QVERIFY(alert->view()->isAncestorOf(focus()));
        // An alert opened after a tap takes the focus but shows no ring.
        QVERIFY(!FocusRing::shownIn(window_.get()));
    }

    void screenReadersHearTheWindowAlertsSheetsAndAnnouncements() {
        window_->setAccessibleName("Tavrick");
        // The window is exposed with the Window role and carries its accessible name.
        QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(window_.get());
        QCOMPARE(frame->role(), QAccessible::Window);
        QCOMPARE(frame->text(QAccessible::Name), QStringLiteral("Tavrick"));

        auto* alert = UIAlertController::alertControllerWithTitle("Successfull", "PDF split successfully.",
                                                                  UIAlertControllerStyle::alert);
        alert->addAction("OK", UIAlertActionStyle::defaultStyle);
        root_->presentViewController(alert, true);
        // The focus sits on an alert button. Its nearest AlertMessage ancestor carries the alert's
        // title as its name and the message as its description.
        QAccessibleInterface* spoken = accessibleAncestor(focus(), QAccessible::AlertMessage);
        QVERIFY(spoken);
        QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("Successfull"));
        QCOMPARE(spoken->text(QAccessible::Description), QStringLiteral("PDF split successfully."));
        QCOMPARE(QAccessible::queryAccessibleInterface(focus())->role(), QAccessible::Button);
        // Escape closes the single-action alert before the sheet is presented.
        press(Qt::Key_Escape);

        auto* sheet = screenWithButtons({{"sheetButton", QRect(20, 20, 100, 44)}}, "Settings");
        root_->presentViewController(sheet, true);
        // A presented screen is exposed as a Dialog named after the screen's title.
        QAccessibleInterface* dialog = accessibleAncestor(named(sheet, "sheetButton"), QAccessible::Dialog);
        QVERIFY(dialog);
        QCOMPARE(dialog->text(QAccessible::Name), QStringLiteral("Settings"));
        press(Qt::Key_Escape);

        // Toasts and the progress overlay are alerts, spoken as they show.
        Toast::show(root_->view(), "3 pages saved");
        ProgressOverlay::showHUDAddedTo(root_->view(), false);
        QStringList heard;
        for (QWidget* widget : window_->findChildren<QWidget*>()) {
            if (const QString name = alertHeardFrom(widget); !name.isEmpty()) heard.append(name);
        }
        // Sorting makes the comparison independent of the order findChildren returns.
        heard.sort();
        QCOMPARE(heard, (QStringList{"3 pages saved", "In progress"}));
        // Only the overlay is hidden here; the toast is left to go with the window in cleanup.
        ProgressOverlay::hideHUDForView(root_->view(), false);
    }
};

TAVRICK_TEST_MAIN(KeyboardTest)
#include "test_keyboard.moc"
