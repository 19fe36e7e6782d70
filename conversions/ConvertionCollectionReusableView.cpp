/*
 * Section header of the tools grid: the generated form supplies a title label and a badge image
 * view, which are exposed as public pointers for whoever fills the header.
 */
#include "conversions/ConvertionCollectionReusableView.h"

#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"
#include "ui_ConvertionCollectionReusableView.h"

ConvertionCollectionReusableView::ConvertionCollectionReusableView(const QString& reuseIdentifier)
    : UICollectionReusableView(reuseIdentifier), ui_(std::make_unique<Ui::ConvertionCollectionReusableView>()) {
    // setupUi must run before the pointers are taken, because it creates the widgets.
    ui_->setupUi(this);
    newIconImage = ui_->newIconImage;
    headerLbl = ui_->headerLbl;
    headerLbl->setTextColor(UIColor::labelColor());
    // The badge image is always loaded here; hiding it is up to the code that fills the header.
    newIconImage->setImage(UIImage::imageNamed(QStringLiteral("new_badge")));
}

ConvertionCollectionReusableView::~ConvertionCollectionReusableView() = default;
