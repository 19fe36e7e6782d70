/*
 * Builds the tab bar controller's view from its form, installs the form's tab bar and forces the
 * light appearance once the view has loaded.
 */
#include "app/TabBarVC.h"

#include "app/AppTabBar.h"
#include "ui_TabBarVC.h"

TabBarVC::TabBarVC(QObject* parent) : UITabBarController(parent), ui_(std::make_unique<Ui::TabBarVC>()) {}

TabBarVC::~TabBarVC() = default;

void TabBarVC::loadView() {
    auto* scene = new QWidget;
    ui_->setupUi(scene);
    setTabBar(ui_->tabBar);
    // Run by hand here so the middle button gets set up.
    ui_->tabBar->awakeFromNib();
    setUpContainer(scene);
}

AppTabBar* TabBarVC::appTabBar() const {
    return qobject_cast<AppTabBar*>(const_cast<TabBarVC*>(this)->tabBar());
}

void TabBarVC::viewDidLoad() {
    UITabBarController::viewDidLoad();
    setOverrideUserInterfaceStyle(UIUserInterfaceStyle::light);
}
