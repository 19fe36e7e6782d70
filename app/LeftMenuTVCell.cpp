/*
 * Builds the side-menu row from its form inside the content view and exposes the picture and the
 * title label.
 */
#include "app/LeftMenuTVCell.h"

#include "ui_LeftMenuTVCell.h"

LeftMenuTVCell::LeftMenuTVCell(const QString& reuseIdentifier)
    : UITableViewCell(reuseIdentifier), ui_(std::make_unique<Ui::LeftMenuTVCell>()) {
    ui_->setupUi(contentView());
    imageViewLeftMenu = ui_->imageViewLeftMenu;
    menuOptionLbl = ui_->menuOptionLbl;
}

LeftMenuTVCell::~LeftMenuTVCell() = default;
