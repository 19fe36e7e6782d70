#pragma once

#include "platform/ui/UIViewController.h"

// The launch picture as a screen; nothing opens it.
class SplashVC : public UIViewController {
    Q_OBJECT

public:
    using UIViewController::UIViewController;
};
