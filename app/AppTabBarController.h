#pragma once

#include "platform/ui/UITabBarController.h"

// A tab bar controller that is its own delegate and leaves tab switching to the platform.
// Only a storyboard scene makes one (see Storyboards.cpp).
class AppTabBarController : public UITabBarController, public UITabBarControllerDelegate {
    Q_OBJECT

public:
    void viewDidLoad() override;

private:
    friend void registerStoryboards();
    AppTabBarController() = default;
};
