#pragma once

#include <memory>

#include "app/BaseVC.h"

namespace Ui {
class ConvertionsVC;
}

// The tools tab's first screen.
class ConvertionsVC : public BaseVC {
    Q_OBJECT

public:
    explicit ConvertionsVC(QObject* parent = nullptr);
    ~ConvertionsVC() override;

    void viewDidLoad() override;

protected:
    void loadView() override;

private:
    std::unique_ptr<Ui::ConvertionsVC> ui_;
};
