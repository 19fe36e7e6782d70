#pragma once

#include <memory>

#include "platform/ui/UITabBarController.h"

namespace Ui {
class TabBarVC;
}
class AppTabBar;

// The tab bar controller of the shell, with the raised-button tab bar. Its screens and everything
// in them show the light appearance.
class TabBarVC : public UITabBarController {
    Q_OBJECT

public:
    explicit TabBarVC(QObject* parent = nullptr);
    ~TabBarVC() override;

    AppTabBar* appTabBar() const;
    void viewDidLoad() override;

protected:
    void loadView() override;

private:
    std::unique_ptr<Ui::TabBarVC> ui_;
};
