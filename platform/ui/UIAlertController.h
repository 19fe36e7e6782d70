#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

#include "platform/ui/UIAlertAction.h"
#include "platform/ui/UIViewController.h"

class AlertSheetView;
class UITextField;

enum class UIAlertControllerStyle { alert, actionSheet };

// An alert (a centred card) or an action sheet (buttons rising from the bottom; on the pad
// idiom a popover at popoverPresentationController()'s anchor), shown with
// presentViewController(). Tapping an enabled action dismisses the alert, then runs the
// action's handler; the alert object stays valid until the handler has returned.
//
// In an action sheet a tap on the dimmed content outside the sheet is the cancel action (when
// there is one). Text fields (alerts only) are UITextFields; the first one takes the focus.
//
// The keyboard: the focus starts in the first text field, else on the preferred action's
// button, else on the first button in reading order, and Tab stays inside the alert. Enter
// taps the button with the focus; from a text field it taps the preferred action, or the only
// action that is no cancel action. Escape taps the cancel action, else the only action, else
// (with a preferred action and one other) the other one; an action sheet without a cancel
// action is dismissed, an alert with none of these keeps Escape and does nothing.
//
// Tests: find it with presentedViewController(), read title()/message()/actions(), type into
// textFields(), and tap with tapActionWithTitle().
class UIAlertController : public UIViewController {
    Q_OBJECT

public:
    UIAlertController(const QString& title, const QString& message, UIAlertControllerStyle style,
                      QObject* parent = nullptr);
    static UIAlertController* alertControllerWithTitle(const QString& title, const QString& message,
                                                       UIAlertControllerStyle style);

    UIAlertControllerStyle preferredStyle() const { return style_; }
    QString message() const { return message_; }
    void setMessage(const QString& message);

    void addAction(const UIAlertActionPtr& action);
    // The action Enter taps from a text field (one of actions()); it looks like the others.
    UIAlertActionPtr preferredAction() const { return preferredAction_; }
    void setPreferredAction(const UIAlertActionPtr& action);
    // Shorthand: makes the action, adds it and gives it back.
    UIAlertActionPtr addAction(const QString& title, UIAlertActionStyle style, UIAlertAction::Handler handler = {});
    const QList<UIAlertActionPtr>& actions() const { return actions_; }

    // Adds a text field to an alert; configure runs at once with the new field.
    void addTextField(const std::function<void(UITextField*)>& configure = {});
    QList<UITextField*> textFields() const;

    // Acts as a tap on the first action with this title: false when there is none or it is
    // disabled.
    bool tapActionWithTitle(const QString& title);

    bool accessibilityPerformEscape() override;
    QWidget* preferredFocusedView() override;

protected:
    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void tapAction(const UIAlertActionPtr& action);
    // Runs the cancel action, if there is one and nothing was tapped yet.
    void cancel();
    void showActions();
    void returnPressed(int focusedRow);
    // The action Escape taps, or null.
    UIAlertActionPtr escapeAction() const;
    AlertSheetView* sheet();

    UIAlertControllerStyle style_;
    QString message_;
    QList<UIAlertActionPtr> actions_;
    UIAlertActionPtr preferredAction_;
    QList<QPointer<UITextField>> textFields_;
    QPointer<AlertSheetView> sheet_;
    bool answered_ = false;
};
