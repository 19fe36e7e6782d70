/*
 * Puts a "Contacts" button on the right of source's navigation bar; a tap loads the
 * ContactsToPDFVC scene from the "Main" storyboard and pushes it, animated, on whatever navigation
 * controller source has at that moment.
 */
#include "conversions/ContactsToPDFSegue.h"

#include <QPointer>

#include "conversions/ContactsToPDFVC.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIStoryboard.h"

UIViewController* addContactsToPDFSegue(UIViewController* source) {
    // The button's action keeps only a guarded pointer, so a tap after source has been destroyed
    // finds null and does nothing.
    const QPointer<UIViewController> weakSource(source);
    auto* item = new UIBarButtonItem(
        NSLocalizedString(QStringLiteral("Contacts")),
        [weakSource] {
            UINavigationController* navigation = weakSource ? weakSource->navigationController() : nullptr;
            // The navigation controller is looked up at tap time; if source is not in a navigation
            // stack then, the tap is ignored.
            if (!navigation) return;
            auto* contacts = UIStoryboard::storyboardWithName(QStringLiteral("Main"))
                                 ->instantiate<ContactsToPDFVC>(QStringLiteral("ContactsToPDFVC"));
            contacts->setHidesBottomBarWhenPushed(true);
            navigation->pushViewController(contacts, true);
        },
        source);
    item->setTintColor(UIColor::whiteColor());
    item->setAccessibilityIdentifier(QStringLiteral("contactsToPDFButton"));
    // Replaces any right bar button source already had; the item is parented to source, so it goes
    // away with it.
    source->navigationItem().setRightBarButtonItem(item);
    return source;
}
