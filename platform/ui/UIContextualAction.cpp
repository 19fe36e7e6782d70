/*
 * Creates contextual actions and swipe configurations as shared objects and chooses an action's
 * background colour when none was set. Both factories hand their handler or action list to the
 * constructor by moving it.
 */
#include "platform/ui/UIContextualAction.h"

UIContextualAction::UIContextualAction(Style style, const QString& title, Handler handler)
    : style_(style), title_(title), handler_(std::move(handler)) {}

std::shared_ptr<UIContextualAction> UIContextualAction::contextualActionWithStyle(Style style, const QString& title,
                                                                                  Handler handler) {
    return std::make_shared<UIContextualAction>(style, title, std::move(handler));
}

QColor UIContextualAction::backgroundColor() const {
    // A default-constructed colour is invalid and so means "not set"; in that case the style
    // decides.
    if (backgroundColor_.isValid()) return backgroundColor_;
    return style_ == Style::destructive ? UIColor::systemRedColor() : QColor(142, 142, 147);
}

std::shared_ptr<UISwipeActionsConfiguration> UISwipeActionsConfiguration::configurationWithActions(
    QList<UIContextualActionPtr> actions) {
    return std::make_shared<UISwipeActionsConfiguration>(std::move(actions));
}
