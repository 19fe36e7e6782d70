#pragma once

#include "platform/ui/UINavigationController.h"

// A navigation controller that shows large titles.
class BaseNavigationViewController : public UINavigationController {
    Q_OBJECT

public:
    using UINavigationController::UINavigationController;

    void viewDidLoad() override;
};
