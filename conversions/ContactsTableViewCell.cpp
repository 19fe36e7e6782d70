/*
 * Builds a contacts row from its designer form inside the content view and forwards a check-box
 * tap to the row's checkBoxButtonPress callback.
 */
#include "conversions/ContactsTableViewCell.h"

#include "ui_ContactsTableViewCell.h"

ContactsTableViewCell::ContactsTableViewCell(const QString& reuseIdentifier)
    : UITableViewCell(reuseIdentifier), ui_(std::make_unique<Ui::ContactsTableViewCell>()) {
    ui_->setupUi(contentView());
    nameLbl = ui_->nameLbl;
    contactLbl = ui_->contactLbl;
    checkBoxBtn = ui_->checkBoxBtn;
    checkBoxBtn->setCursor(Qt::PointingHandCursor);
    // Heard as a check box, checked while the contact is included.
    checkBoxBtn->setCheckable(true);
    connect(checkBoxBtn, &QAbstractButton::clicked, this, &ContactsTableViewCell::checkBoxBtnPressed);
}

// Defined here, where Ui::ContactsTableViewCell is a complete type, because unique_ptr needs the
// full type to delete it.
ContactsTableViewCell::~ContactsTableViewCell() = default;

void ContactsTableViewCell::checkBoxBtnPressed() {
    checkBoxButtonPress();
}
