#include "conversions/ContactsTableViewCell.h"

#include <QPainterPath>
#include <QRegion>

#include "ui_ContactsTableViewCell.h"

ContactsTableViewCell::ContactsTableViewCell(const QString& reuseIdentifier)
    : UITableViewCell(reuseIdentifier), ui_(std::make_unique<Ui::ContactsTableViewCell>()) {
    ui_->setupUi(contentView());
    nameLbl = ui_->nameLbl;
    contactLbl = ui_->contactLbl;
    checkBoxBtn = ui_->checkBoxBtn;
    checkBoxBtn->setCursor(Qt::PointingHandCursor);
    connect(checkBoxBtn, &QAbstractButton::clicked, this, &ContactsTableViewCell::checkBoxBtnPressed);
}

ContactsTableViewCell::~ContactsTableViewCell() = default;

void ContactsTableViewCell::checkBoxBtnPressed() {
    checkBoxButtonPress();
}

void ContactsTableViewCell::showAsCard(qreal cornerRadius, qreal verticalInset) {
    cardRadius_ = cornerRadius;
    cardInset_ = verticalInset;
    card_ = true;
    applyCardMask();
}

void ContactsTableViewCell::resizeEvent(QResizeEvent* event) {
    UITableViewCell::resizeEvent(event);
    if (card_) applyCardMask();
}

void ContactsTableViewCell::applyCardMask() {
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(0, cardInset_, 0, -cardInset_), cardRadius_, cardRadius_);
    setMask(QRegion(card.toFillPolygon().toPolygon()));
}
