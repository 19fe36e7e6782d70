#pragma once

#include "platform/ui/UIViewController.h"

// Base of screens with a menu button: the button opens the side menu.
class BaseVC : public UIViewController {
    Q_OBJECT

public:
    using UIViewController::UIViewController;

public Q_SLOTS:
    // Shows the left menu of the side-menu container holding this screen.
    void menuIconPressed();
};
