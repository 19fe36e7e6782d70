/*
 * Builds the white buttons that screens put on the left of their navigation bars. One helper makes
 * a symbol button and wraps it in a bar button item; the back-button setter reuses it. The menu
 * button is built separately from an asset image with an explicit frame, and both setters hand the
 * finished item to the screen's navigation item.
 */
#include "common/BarButtons.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIViewController.h"

UIBarButtonItem* whiteSymbolBarButtonItem(UIViewController* screen, const QString& objectName,
                                          const QString& accessibleName, const QString& symbol, QSize size,
                                          std::function<void()> action) {
    // Made without a parent and handed to the bar button item at the end.
    auto* button = new UIButton(nullptr, UIButton::ButtonType::custom);
    button->setObjectName(objectName);
    button->setAccessibleName(accessibleName);
    button->setImage(UIImage::systemImageNamed(symbol));
    button->setFixedSize(size);
    // Fill alignment on both axes stretches the symbol over the whole fixed size instead of its
    // natural size.
    button->setContentHorizontalAlignment(UIButton::HorizontalAlignment::fill);
    button->setContentVerticalAlignment(UIButton::VerticalAlignment::fill);
    button->setTintColor(UIColor::whiteColor());
    // The action is moved in, so the caller's copy is left empty.
    button->addTarget(std::move(action));
    return new UIBarButtonItem(button, screen);
}

void setCustomBackButton(UIViewController* screen, std::function<void()> action) {
    // The action is copied here before being moved into the button, so both the back action and
    // the button keep it; doing the move first would leave the back action empty.
    screen->navigationItem().setBackAction(action);
    screen->navigationItem().setLeftBarButtonItem(
        whiteSymbolBarButtonItem(screen, QStringLiteral("backButton"), NSLocalizedString(QStringLiteral("Back")),
                                 QStringLiteral("arrow.backward"), QSize(30, 22), std::move(action)));
}

void setMenuButton(UIViewController* screen, std::function<void()> action) {
    auto* menuButton = new UIButton;
    menuButton->setObjectName(QStringLiteral("menuButton"));
    menuButton->setAccessibleName(NSLocalizedString(QStringLiteral("Menu")));
    View::setFrame(menuButton, QRectF(0, 0, 30, 40));
    menuButton->setImage(UIImage::imageNamed(QStringLiteral("menuicon")), UIButton::State::normal);
    menuButton->setTintColor(UIColor::whiteColor());
    menuButton->addTarget(std::move(action));
    auto* menuItem = new UIBarButtonItem(menuButton, screen);
    // The item is tinted as well as its button.
    menuItem->setTintColor(UIColor::whiteColor());
    screen->navigationItem().setLeftBarButtonItem(menuItem);
}
