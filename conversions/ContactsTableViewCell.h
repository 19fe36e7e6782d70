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

    // Shows the row as a card: its bounds less verticalInset above and below, with rounded
    // corners; the shape follows the row's size.
    void showAsCard(qreal cornerRadius, qreal verticalInset);

public Q_SLOTS:
    void checkBoxBtnPressed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyCardMask();

    std::unique_ptr<Ui::ContactsTableViewCell> ui_;
    qreal cardRadius_ = 0;
    qreal cardInset_ = 0;
    bool card_ = false;
};
