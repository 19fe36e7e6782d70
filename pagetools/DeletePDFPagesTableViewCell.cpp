/*
 * Builds a delete-grid card from its designer form, copies the form's widgets into the card's
 * public pointers and styles the number label and the two round buttons. It then forwards each
 * button's tap to the delegate: the trash button asks to unmark the page, the circle button asks
 * to mark it.
 */
#include "pagetools/DeletePDFPagesTableViewCell.h"

#include "pagetools/PageCardStyle.h"
#include "ui_DeletePDFPagesTableViewCell.h"

DeletePDFPagesTableViewCell::DeletePDFPagesTableViewCell(const QString& reuseIdentifier)
    : PageCardCell(reuseIdentifier), ui_(std::make_unique<Ui::DeletePDFPagesTableViewCell>()) {
    ui_->setupUi(contentView());
    // The screen reaches the form's widgets only through these pointers, so they are set right
    // after setupUi creates them.
    pageImageView = ui_->pageImageView;
    pageNumbLbl = ui_->pageNumbLbl;
    deletePageBtn = ui_->deletePageBtn;
    uncheckBtn = ui_->uncheckBtn;
    PageCardStyle::styleNumberLabel(pageNumbLbl);
    PageCardStyle::styleRoundButton(deletePageBtn, QStringLiteral("trash"), PageCardStyle::removeColor());
    PageCardStyle::styleRoundButton(uncheckBtn, QStringLiteral("circle"), PageCardStyle::neutralColor());
    // The grid is one Tab stop: Space or Return on the current card presses its visible button.
    deletePageBtn->setFocusPolicy(Qt::NoFocus);
    uncheckBtn->setFocusPolicy(Qt::NoFocus);
    connect(deletePageBtn, &QAbstractButton::clicked, this, &DeletePDFPagesTableViewCell::deletePageBtnPressed);
    connect(uncheckBtn, &QAbstractButton::clicked, this, &DeletePDFPagesTableViewCell::uncheckBtnPressed);
}

DeletePDFPagesTableViewCell::~DeletePDFPagesTableViewCell() = default;

void DeletePDFPagesTableViewCell::deletePageBtnPressed() {
    // A card that has no delegate yet ignores the tap.
    if (DeletePagesDelegate* screen = delegate()) screen->unmarkPage(this);
}

void DeletePDFPagesTableViewCell::uncheckBtnPressed() {
    if (DeletePagesDelegate* screen = delegate()) screen->markPage(this);
}
