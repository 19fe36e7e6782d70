#pragma once

#include <memory>

#include "app/BaseVC.h"

namespace Ui {
class HomeVC;
}

// The documents tab's first screen.
class HomeVC : public BaseVC {
    Q_OBJECT

public:
    explicit HomeVC(QObject* parent = nullptr);
    ~HomeVC() override;

    void viewDidLoad() override;

protected:
    void loadView() override;

private:
    std::unique_ptr<Ui::HomeVC> ui_;
};
