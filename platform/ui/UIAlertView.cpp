/*
 * Turns the stored title, message and button titles into an alert controller presented by the key
 * window's root view controller, then parents itself to that controller so it goes away with it.
 */
#include "platform/ui/UIAlertView.h"

#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"

UIAlertView::UIAlertView(const QString& title, const QString& message) : title_(title), message_(message) {}

int UIAlertView::addButtonWithTitle(const QString& title) {
    buttons_.append(title);
    // Indexes count from zero in the order buttons were added.
    return buttons_.size() - 1;
}

void UIAlertView::show() {
    UIWindow* window = UIApplication::shared().keyWindow();
    UIViewController* root = window ? window->rootViewController() : nullptr;
    if (root == nullptr) {
        qWarning("UIAlertView: no key window to show the alert in");
        deleteLater();
        return;
    }
    auto* alert = UIAlertController::alertControllerWithTitle(title_, message_, UIAlertControllerStyle::alert);
    for (const QString& button : buttons_) alert->addAction(button, UIAlertActionStyle::defaultStyle);
    setParent(alert);
    root->presentViewController(alert, true);
}
