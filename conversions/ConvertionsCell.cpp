/*
 * Tile of the tools grid, built from the generated form inside the cell's content view and framed
 * by a light grey one-point border on white.
 */
#include "conversions/ConvertionsCell.h"

#include "platform/ui/CALayer.h"
#include "platform/ui/UILabel.h"
#include "ui_ConvertionsCell.h"

ConvertionsCell::ConvertionsCell(const QString& reuseIdentifier)
    : UICollectionViewCell(reuseIdentifier), ui_(std::make_unique<Ui::ConvertionsCell>()) {
    // The form goes into contentView, while the background and border below are set on the cell's
    // own layer.
    ui_->setupUi(contentView());
    imageViewConvertion = ui_->imageViewConvertion;
    toolNameLbl = ui_->toolNameLbl;
    toolNameLbl->setTextColor(UIColor::labelColor());
    CALayer& layer = View::layer(this);
    layer.setBackgroundColor(UIColor::whiteColor());
    layer.setBorderColor(UIColor::rgb(229, 229, 234));
    layer.setBorderWidth(1);
}

ConvertionsCell::~ConvertionsCell() = default;
