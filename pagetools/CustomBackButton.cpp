/*
 * Builds an image-only button, wires action as its tap target, and hands it to the screen's
 * navigation item as the left item, wrapped in a bar button item parented to the screen.
 */
#include "pagetools/CustomBackButton.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIViewController.h"

void setCustomBackButton(UIViewController* screen, std::function<void()> action) {
    auto* back = new UIButton(nullptr, UIButton::ButtonType::custom);
    back->setObjectName(QStringLiteral("backButton"));
    // The button shows no text, so this localized name is what a screen reader announces.
    back->setAccessibleName(NSLocalizedString(QStringLiteral("Back")));
    back->setImage(UIImage::systemImageNamed(QStringLiteral("arrow.backward")));
    back->setFixedSize(30, 22);
    back->setContentHorizontalAlignment(UIButton::HorizontalAlignment::fill);
    back->setContentVerticalAlignment(UIButton::VerticalAlignment::fill);
    back->setTintColor(UIColor::whiteColor());
    back->addTarget(std::move(action));
    screen->navigationItem().setLeftBarButtonItem(new UIBarButtonItem(back, screen));
}
