#pragma once

#include "app/AppDelegate.h"
#include "app/Storyboards.h"
#include "platform/ui/SideMenuController.h"
#include "platform/ui/UIView.h"

// The app as start-up leaves it: the window with the side-menu container at its root.
struct LaunchedApp {
    AppDelegate delegate;

    LaunchedApp() {
        registerStoryboards();
        delegate.didFinishLaunching(UIApplication::shared());
    }
    UIWindow* window() const { return delegate.window(); }
    SideMenuController* container() const {
        return qobject_cast<SideMenuController*>(delegate.window()->rootViewController());
    }
};
