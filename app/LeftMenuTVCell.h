/*
 * Declares the side-menu row. Its form-built picture view and label are public so the menu's data
 * source can fill them.
 */
#pragma once

#include <memory>

#include "platform/ui/UITableViewCell.h"

namespace Ui {
class LeftMenuTVCell;
}
class UIImageView;
class UILabel;

// A row of the side menu: picture and title.
class LeftMenuTVCell : public UITableViewCell {
    Q_OBJECT

public:
    explicit LeftMenuTVCell(const QString& reuseIdentifier = QStringLiteral("LeftMenuTVCell"));
    ~LeftMenuTVCell() override;

    // Both point into the form the cell owns through ui_.
    UIImageView* imageViewLeftMenu = nullptr;
    UILabel* menuOptionLbl = nullptr;

private:
    std::unique_ptr<Ui::LeftMenuTVCell> ui_;
};
