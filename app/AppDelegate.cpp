/*
 * Builds the one window at launch: it configures app services, turns on keyboard avoidance, makes
 * the tab bar and the side menu from the "Main" storyboard, wraps them in a side-menu container
 * and shows that container as the window's root. A missing "Main" storyboard stops the process.
 */
#include "app/AppDelegate.h"

#include "app/LeftMenuVC.h"
#include "app/TabBarVC.h"
#include "common/AppIdentity.h"
#include "platform/services/ApplicationServices.h"
#include "platform/ui/KeyboardAvoidanceManager.h"
#include "platform/ui/SideMenuController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIStoryboard.h"

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() = default;

bool AppDelegate::didFinishLaunching(UIApplication&) {
    ApplicationServices::configure();
    KeyboardAvoidanceManager::shared().setEnable(true);
    UIStoryboard* storyboard = UIStoryboard::storyboardWithName(QStringLiteral("Main"));
    if (!storyboard) qFatal("The storyboard \"Main\" has no scenes");
    auto* tabBarVC = storyboard->instantiate<TabBarVC>(QStringLiteral("TabBarVC"));
    auto* leftMenuVC = storyboard->instantiate<LeftMenuVC>(QStringLiteral("LeftMenuVC"));
    auto* container = new SideMenuController(tabBarVC, leftMenuVC, nullptr);
    // Sized to the main screen's bounds and held by the delegate for the rest of the run.
    window_ = std::make_unique<UIWindow>(UIScreen::mainScreen().bounds());
    window_->setAccessibleName(appDisplayName());
    container->setParallaxEnabled(false);
    window_->setRootViewController(container);
    window_->makeKeyAndVisible();
    return true;
}

bool AppDelegate::openURL(UIApplication&, const QUrl&) {
    return true;
}
