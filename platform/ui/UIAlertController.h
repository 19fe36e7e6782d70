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
    // Shorthand: makes the action, adds it and gives it back.
    UIAlertActionPtr addAction(const QString& title, UIAlertActionStyle style, UIAlertAction::Handler handler = {});
    const QList<UIAlertActionPtr>& actions() const { return actions_; }

    // Adds a text field to an alert; configure runs at once with the new field.
    void addTextField(const std::function<void(UITextField*)>& configure = {});
    QList<UITextField*> textFields() const;

    // Acts as a tap on the first action with this title: false when there is none or it is
    // disabled.
    bool tapActionWithTitle(const QString& title);

protected:
    void loadView() override;
    void viewDidDisappear(bool animated) override;

private:
    void tapAction(const UIAlertActionPtr& action);
    // Runs the cancel action, if there is one and nothing was tapped yet.
    void cancel();
    void showActions();
    AlertSheetView* sheet();

    UIAlertControllerStyle style_;
    QString message_;
    QList<UIAlertActionPtr> actions_;
    QList<QPointer<UITextField>> textFields_;
    QPointer<AlertSheetView> sheet_;
    bool answered_ = false;
};
