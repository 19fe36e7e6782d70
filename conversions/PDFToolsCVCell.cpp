#include "conversions/PDFToolsCVCell.h"

#include "ui_PDFToolsCVCell.h"

// Builds the tile's widgets from its form inside the content view and exposes them through public
// pointers for callers to fill.
PDFToolsCVCell::PDFToolsCVCell(const QString& reuseIdentifier)
    : UICollectionViewCell(reuseIdentifier), ui_(std::make_unique<Ui::PDFToolsCVCell>()) {
    ui_->setupUi(contentView());
    toolImageView = ui_->toolImageView;
    toolNameLbl = ui_->toolNameLbl;
    newIconImageView = ui_->newIconImageView;
}

PDFToolsCVCell::~PDFToolsCVCell() = default;
