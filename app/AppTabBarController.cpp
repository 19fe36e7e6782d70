/*
 * Makes the controller its own tab-bar delegate once its view has loaded.
 */
#include "app/AppTabBarController.h"

void AppTabBarController::viewDidLoad() {
    UITabBarController::viewDidLoad();
    setDelegate(this);
}
