/*
 * Builds one row of the chosen-PDF list from its form, on a light red background, and routes the
 * remove button's click to whatever action the showing screen stored.
 */
#include "pagetools/PDFToZipTVCell.h"

#include "pagetools/PageCardStyle.h"
#include "platform/ui/CALayer.h"
#include "ui_PDFToZipTVCell.h"

PDFToZipTVCell::PDFToZipTVCell(const QString& reuseIdentifier)
    : UITableViewCell(reuseIdentifier), ui_(std::make_unique<Ui::PDFToZipTVCell>()) {
    ui_->setupUi(contentView());
    View::layer(contentView()).setBackgroundColor(UIColor::rgb(255, 235, 234));
    // The form's widgets are copied to public fields so the screen can fill them.
    fileNameLbl = ui_->fileNameLbl;
    removeFileBtn = ui_->removeFileBtn;
    imageViewFileType = ui_->imageViewFileType;
    removeFileBtn->setImage(UIImage::systemImageNamed(QStringLiteral("xmark")));
    removeFileBtn->setTintColor(PageCardStyle::removeColor());
    removeFileBtn->setCursor(Qt::PointingHandCursor);
    setSelectionStyle(SelectionStyle::none);
    connect(removeFileBtn, &QAbstractButton::clicked, this, &PDFToZipTVCell::removeFileBtnTapped);
}

PDFToZipTVCell::~PDFToZipTVCell() = default;

void PDFToZipTVCell::removeFileBtnTapped() {
    // The check skips a callback cleared to empty, which would otherwise throw
    // std::bad_function_call.
    if (removeFileButton) removeFileButton();
}
