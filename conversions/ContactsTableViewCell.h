#pragma once

#include <functional>
#include <memory>

#include "platform/ui/UITableViewCell.h"

namespace Ui {
class ContactsTableViewCell;
}
class UIButton;
class UILabel;

// A row of the contacts list: name, first phone number and a check box.
class ContactsTableViewCell : public UITableViewCell {
    Q_OBJECT

public:
    explicit ContactsTableViewCell(const QString& reuseIdentifier = QStringLiteral("ContactsTableViewCell"));
    ~ContactsTableViewCell() override;

    UILabel* nameLbl = nullptr;
    UILabel* contactLbl = nullptr;
    UIButton* checkBoxBtn = nullptr;
    // What a tap on the check box does; the list sets it for the row's contact.
    std::function<void()> checkBoxButtonPress = [] {};

public Q_SLOTS:
    void checkBoxBtnPressed();

private:
    std::unique_ptr<Ui::ContactsTableViewCell> ui_;
};
