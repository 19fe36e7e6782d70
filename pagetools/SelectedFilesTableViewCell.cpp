/*
 * Builds the merge row from the generated form inside contentView and exposes its name label and
 * remove button. The icon is always the pdf image, and the row shows no selection highlight.
 */
#include "pagetools/SelectedFilesTableViewCell.h"

#include "ui_SelectedFilesTableViewCell.h"

SelectedFilesTableViewCell::SelectedFilesTableViewCell(const QString& reuseIdentifier)
    : UITableViewCell(reuseIdentifier), ui_(std::make_unique<Ui::SelectedFilesTableViewCell>()) {
    ui_->setupUi(contentView());
    fileNameLbl = ui_->fileNameLbl;
    removeFileButton = ui_->removeFileButton;
    ui_->fileIconView->setImage(UIImage::imageNamed(QStringLiteral("pdf_file")));
    setSelectionStyle(SelectionStyle::none);
}

// Defined here, where the Ui type is complete, so the unique_ptr can delete it.
SelectedFilesTableViewCell::~SelectedFilesTableViewCell() = default;
