/*
 * Opens the side menu from a screen's menu button, or only logs a warning when no side-menu
 * container holds the screen.
 */
#include "common/BaseVC.h"

#include "platform/ui/SideMenuController.h"

void BaseVC::menuIconPressed() {
    SideMenuController* container = sideMenuController();
    if (!container) {
        qWarning("menuIconPressed: %s is not inside a side-menu container", metaObject()->className());
        return;
    }
    container->showLeftMenu(true);
}
