#include "documents/DocumentsTableViewCell.h"

#include <QLayout>

#include "documents/File.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/ViewDecorations.h"
#include "ui_DocumentsTableViewCell.h"

DocumentsTableViewCell::DocumentsTableViewCell(const QString& reuseIdentifier)
    : UITableViewCell(reuseIdentifier), ui_(std::make_unique<Ui::DocumentsTableViewCell>()) {
    ui_->setupUi(contentView());
    thumbnailImageView = ui_->thumbnailImageView;
    containerImageView = ui_->containerImageView;
    nameLabel = ui_->nameLabel;
    dateLabel = ui_->dateLabel;
    pageLabel = ui_->pageLabel;
    nameLabel->setNumberOfLines(2);  // a long name leaves room for the date and the page count
    dateLabel->setTextColor(UIColor::secondaryLabelColor());
    pageLabel->setTextColor(UIColor::secondaryLabelColor());
    // The scene's frames, as the shadow is made from them.
    contentView()->resize(contentView()->sizeHint().expandedTo(QSize(390, 96)));
    contentView()->layout()->activate();
    awakeFromNib();
}

DocumentsTableViewCell::~DocumentsTableViewCell() = default;

void DocumentsTableViewCell::awakeFromNib() {
    View::addShadowView(containerImageView, kCornerRadius);
    View::layer(thumbnailImageView).setCornerRadius(kCornerRadius);
    View::layer(thumbnailImageView).setMasksToBounds(true);
    View::layer(containerImageView).setCornerRadius(kCornerRadius);
    // The line runs under the text column, from beside the thumbnail to the row's end, at any
    // width of the list.
    QMarginsF inset = separatorInset();
    inset.setLeft(kSeparatorInset);
    inset.setRight(0);
    setSeparatorInset(inset);
}

void DocumentsTableViewCell::configure(const File& file, const UIImage& thumbnail) {
    thumbnailImageView->setImage(thumbnail);
    nameLabel->setText(file.displayName);
    dateLabel->setText(file.date);
    pageLabel->setText(file.pagesCount);
    setAccessibleName(file.displayName);
}
