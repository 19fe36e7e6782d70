/*
 * Builds the alert at once but presents it only on a later main-queue turn, and holds both the
 * screen and the alert through guarded pointers so that either may vanish in the meantime.
 */
#include "documents/ShowAlert.h"

#include <QPointer>

#include "platform/foundation/Dispatch.h"
#include "platform/ui/UIAlertController.h"

void showAlert(UIViewController* controller, const QString& title, const QString& message, const QString& buttonTitle) {
    auto* alert = UIAlertController::alertControllerWithTitle(title, message, UIAlertControllerStyle::alert);
    alert->addAction(buttonTitle, UIAlertActionStyle::defaultStyle);
    const QPointer<UIViewController> screen(controller);
    const QPointer<UIAlertController> pending(alert);
    DispatchQueue::main().async([screen, pending] {
        if (!pending) return;
        // With the screen gone nothing will present the alert, so it is deleted here instead of
        // being left behind.
        if (!screen) {
            delete pending.data();
            return;
        }
        screen->presentViewController(pending, true);
    });
}
