#pragma once

#include "platform/ui/UINavigationController.h"

// The navigation controller of the documents tab.
class DocumentsNavugationVC : public UINavigationController {
    Q_OBJECT

public:
    using UINavigationController::UINavigationController;
};
