/*
 * Turns on large titles for the bar and, after the view loads, always shows them for this
 * controller's own item.
 */
#include "app/BaseNavigationViewController.h"

#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationItem.h"

void BaseNavigationViewController::viewDidLoad() {
    UINavigationController::viewDidLoad();
    navigationBar()->setPrefersLargeTitles(true);
    navigationItem().setLargeTitleDisplayMode(UINavigationItem::LargeTitleDisplayMode::always);
}
