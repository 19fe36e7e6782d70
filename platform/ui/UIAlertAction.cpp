/*
 * Holds one action's title, style and handler, and reports changes to its enabled flag through
 * enabledChanged.
 */
#include "platform/ui/UIAlertAction.h"

UIAlertAction::UIAlertAction(const QString& title, UIAlertActionStyle style, Handler handler)
    : title_(title), style_(style), handler_(std::move(handler)) {}

std::shared_ptr<UIAlertAction> UIAlertAction::actionWithTitle(const QString& title, UIAlertActionStyle style,
                                                              Handler handler) {
    return std::make_shared<UIAlertAction>(title, style, std::move(handler));
}

void UIAlertAction::setEnabled(bool enabled) {
    // Setting the same value again emits nothing, so listeners only hear real changes.
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Q_EMIT enabledChanged(enabled);
}
