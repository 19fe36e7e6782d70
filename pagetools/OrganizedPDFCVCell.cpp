/*
 * A page card for the organize grid that adds a delete button on top of the shared card cell. The
 * button forwards the press to the delegate, passing the cell, so the screen can find which page
 * the card shows.
 */
#include "pagetools/OrganizedPDFCVCell.h"

#include "pagetools/PageCardStyle.h"
#include "ui_OrganizedPDFCVCell.h"

OrganizedPDFCVCell::OrganizedPDFCVCell(const QString& reuseIdentifier)
    : PageCardCell(reuseIdentifier), ui_(std::make_unique<Ui::OrganizedPDFCVCell>()) {
    ui_->setupUi(contentView());
    pageImageView = ui_->pageImageView;
    pageNumbLbl = ui_->pageNumbLbl;
    deletePageBtn = ui_->deletePageBtn;
    // Uses the shared number and round-button styles, so this card matches the other page cards.
    PageCardStyle::styleNumberLabel(pageNumbLbl);
    PageCardStyle::styleRoundButton(deletePageBtn, QStringLiteral("xmark"), PageCardStyle::removeColor());
    connect(deletePageBtn, &QAbstractButton::clicked, this, &OrganizedPDFCVCell::deletePageBtnPressed);
}

OrganizedPDFCVCell::~OrganizedPDFCVCell() = default;

void OrganizedPDFCVCell::deletePageBtnPressed() {
    // With no delegate set, the press does nothing.
    if (DeletePageDelegate* screen = delegate()) screen->deletePage(this);
}
