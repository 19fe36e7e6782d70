/*
 * Runs an alert's life: actions and text fields are gathered on the controller, loadView builds an
 * AlertSheetView, and showActions rebuilds its rows from actions_. Row indices in the sheet are
 * positions in actions_; enabledChanged, rowTapped, returnPressed and preferredFocusedView all
 * rely on that. Almost every way of answering (row tap, backdrop, Return, Escape,
 * tapActionWithTitle, popover close) ends in tapAction. Once answered_ is set, tapAction does
 * nothing more: it disables the sheet, starts dismissal, then runs the handler.
 */
#include "platform/ui/UIAlertController.h"

#include <QPushButton>
#include <algorithm>

#include "platform/ui/AlertAnnouncement.h"
#include "platform/ui/AlertSheetView.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UITextField.h"

UIAlertController::UIAlertController(const QString& title, const QString& message, UIAlertControllerStyle style,
                                     QObject* parent)
    : UIViewController(parent), style_(style), message_(message) {
    setTitle(title);
    // A popover only for an action sheet on the pad idiom; alerts always cover the full screen.
    const bool pad = UIDevice::currentDevice().userInterfaceIdiom() == UIUserInterfaceIdiom::pad;
    setModalPresentationStyle(style == UIAlertControllerStyle::actionSheet && pad
                                  ? UIModalPresentationStyle::popover
                                  : UIModalPresentationStyle::overFullScreen);
    setModalTransitionStyle(UIModalTransitionStyle::crossDissolve);
}

UIAlertController* UIAlertController::alertControllerWithTitle(const QString& title, const QString& message,
                                                               UIAlertControllerStyle style) {
    return new UIAlertController(title, message, style);
}

void UIAlertController::setMessage(const QString& message) {
    message_ = message;
    // Before the view is loaded there is no sheet; loadView applies the message then.
    if (sheet_) sheet_->setHeader(title(), message_);
}

void UIAlertController::addAction(const UIAlertActionPtr& action) {
    if (!action) return;
    actions_.append(action);
    // The row index is searched for on each change, so every row of an action added more than once
    // follows its enabled state.
    connect(action.get(), &UIAlertAction::enabledChanged, this, [this, raw = action.get()](bool enabled) {
        if (!sheet_) return;
        for (int i = 0; i < actions_.size(); ++i) {
            if (actions_[i].get() == raw) sheet_->setRowEnabled(i, enabled);
        }
    });
    // A view already loaded gets its rows rebuilt at once; otherwise loadView builds them.
    if (sheet_) showActions();
}

void UIAlertController::setPreferredAction(const UIAlertActionPtr& action) {
    // Only an action already added can be preferred: calling this before addAction leaves the
    // preferred action null.
    preferredAction_ = actions_.contains(action) ? action : nullptr;
}

UIAlertActionPtr UIAlertController::addAction(const QString& title, UIAlertActionStyle style,
                                              UIAlertAction::Handler handler) {
    auto action = UIAlertAction::actionWithTitle(title, style, std::move(handler));
    addAction(action);
    return action;
}

void UIAlertController::addTextField(const std::function<void(UITextField*)>& configure) {
    if (style_ != UIAlertControllerStyle::alert) {
        qWarning("UIAlertController: text fields can only be added to alerts");
        return;
    }
    // sheet() loads the view if needed, so sheet_ exists below and the field is parented to it.
    auto* field = new UITextField(sheet());
    // Named alertTextField0, alertTextField1, and so on, in the order added.
    field->setObjectName(QStringLiteral("alertTextField%1").arg(textFields_.size()));
    textFields_.append(field);
    if (configure) configure(field);
    // Runs after configure, so a name or placeholder set there wins over the generic fallback.
    if (field->accessibleName().isEmpty()) {
        field->setAccessibleName(field->placeholderText().isEmpty() ? QStringLiteral("Text field")
                                                                    : field->placeholderText());
    }
    sheet_->addTextField(field);
}

QList<UITextField*> UIAlertController::textFields() const {
    QList<UITextField*> fields;
    for (const auto& field : textFields_) {
        // A field deleted elsewhere drops out of the list.
        if (field) fields.append(field);
    }
    return fields;
}

bool UIAlertController::tapActionWithTitle(const QString& title) {
    for (const auto& action : actions_) {
        if (action->title() == title) {
            // Only the first action with the title counts: if it is disabled, a later enabled one
            // of the same title is not tried. After any answer this is always false.
            if (!action->isEnabled() || answered_) return false;
            tapAction(action);
            return true;
        }
    }
    return false;
}

void UIAlertController::loadView() {
    AlertSheetLayout layout = AlertSheetLayout::alert;
    if (style_ == UIAlertControllerStyle::actionSheet) {
        // The layout follows the presentation style chosen in the constructor.
        layout = modalPresentationStyle() == UIModalPresentationStyle::popover ? AlertSheetLayout::popover
                                                                               : AlertSheetLayout::actionSheet;
    }
    sheet_ = new AlertSheetView(layout);
    sheet_->setHeader(title(), message_);
    // An index out of range gives a null action, which tapAction ignores.
    connect(sheet_, &AlertSheetView::rowTapped, this, [this](int index) { tapAction(actions_.value(index)); });
    connect(sheet_, &AlertSheetView::backdropTapped, this, [this] {
        // A backdrop tap on an alert does nothing.
        if (style_ == UIAlertControllerStyle::actionSheet) cancel();
    });
    connect(sheet_, &AlertSheetView::returnPressed, this, &UIAlertController::returnPressed);
    setView(sheet_);
    showActions();
}

void UIAlertController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    // Only alerts are announced, not action sheets.
    if (sheet_ && style_ == UIAlertControllerStyle::alert) announceAlert(sheet_);
}

void UIAlertController::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    // A popover closed by a tap outside it counts as cancel.
    if (modalPresentationStyle() == UIModalPresentationStyle::popover) cancel();
}

AlertSheetView* UIAlertController::sheet() {
    // view() runs loadView on first access.
    view();
    return sheet_;
}

void UIAlertController::showActions() {
    QList<AlertSheetView::Row> rows;
    for (const auto& action : actions_) rows.append({action->title(), action->style(), action->isEnabled()});
    sheet_->setRows(rows);
    // The popover is sized to the card each time the rows change.
    if (modalPresentationStyle() == UIModalPresentationStyle::popover) setPreferredContentSize(sheet_->cardSizeHint());
}

void UIAlertController::tapAction(const UIAlertActionPtr& action) {
    if (!action || !action->isEnabled() || answered_) return;
    answered_ = true;
    // A disabled sheet takes no second tap while it is being dismissed.
    if (sheet_) sheet_->setEnabled(false);
    // The presentation is over as soon as dismissal starts (the presenter can present again);
    // this object is deleted only later, so the handler may still read the text fields.
    if (presentingViewController()) dismissViewControllerAnimated(true);
    if (action->handler()) action->handler()();
}

void UIAlertController::cancel() {
    if (answered_) return;
    // The first cancel-style action is used; with none, nothing happens and the alert stays
    // unanswered.
    for (const auto& action : actions_) {
        if (action->style() == UIAlertActionStyle::cancel) {
            tapAction(action);
            return;
        }
    }
}

QWidget* UIAlertController::preferredFocusedView() {
    if (!textFields().isEmpty()) return textFields().first();
    if (!sheet_) return nullptr;
    // A stray Return must not destroy: without a preferred action the focus starts on Cancel,
    // else on the first action that is not destructive.
    UIAlertActionPtr action = preferredAction_;
    // With is = true this finds the first action of that style; with false, the first action of
    // any other style.
    const auto styled = [this](UIAlertActionStyle style, bool is) {
        const auto found = std::find_if(actions_.cbegin(), actions_.cend(),
                                        [style, is](const UIAlertActionPtr& a) { return (a->style() == style) == is; });
        return found == actions_.cend() ? nullptr : *found;
    };
    if (!action) action = styled(UIAlertActionStyle::cancel, true);
    if (!action) action = styled(UIAlertActionStyle::destructive, false);
    // The action's position in actions_ is its row in the sheet.
    return action ? sheet_->buttonForRow(static_cast<int>(actions_.indexOf(action))) : nullptr;
}

void UIAlertController::returnPressed(int focusedRow) {
    // A non-negative row is a focused button, and that button is tapped whatever its style.
    if (focusedRow >= 0) {
        tapAction(actions_.value(focusedRow));
        return;
    }
    if (preferredAction_) {
        tapAction(preferredAction_);
        return;
    }
    const auto notCancel = [](const UIAlertActionPtr& action) { return action->style() != UIAlertActionStyle::cancel; };
    // Only with exactly one non-cancel action: OK + Cancel taps OK, while Save + Delete + Cancel
    // does nothing.
    if (std::count_if(actions_.cbegin(), actions_.cend(), notCancel) == 1) {
        tapAction(*std::find_if(actions_.cbegin(), actions_.cend(), notCancel));
    }
}

UIAlertActionPtr UIAlertController::escapeAction() const {
    for (const auto& action : actions_) {
        if (action->style() == UIAlertActionStyle::cancel) return action;
    }
    // A single action of any style, even a destructive one.
    if (actions_.size() == 1) return actions_.first();
    if (preferredAction_ && actions_.size() == 2)
        return actions_.first() == preferredAction_ ? actions_.last() : actions_.first();
    return nullptr;
}

bool UIAlertController::accessibilityPerformEscape() {
    // Always true, so Escape is consumed even when nothing is tapped.
    if (answered_) return true;
    if (UIAlertActionPtr action = escapeAction()) {
        tapAction(action);
    } else if (style_ == UIAlertControllerStyle::actionSheet && presentingViewController()) {
        // Set before dismissing, so the cancel in viewDidDisappear does nothing; no handler runs.
        answered_ = true;
        dismissViewControllerAnimated(true);
    }
    return true;
}
