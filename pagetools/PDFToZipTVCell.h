#pragma once

#include <functional>
#include <memory>

#include "platform/ui/UITableViewCell.h"

namespace Ui {
class PDFToZipTVCell;
}
class UIButton;
class UIImageView;
class UILabel;

// A row of a list of chosen PDFs: the file's picture and name, and a button that takes the file
// off the list.
class PDFToZipTVCell : public UITableViewCell {
    Q_OBJECT

public:
    explicit PDFToZipTVCell(const QString& reuseIdentifier = QStringLiteral("PDFToZipTVCell"));
    ~PDFToZipTVCell() override;

    UILabel* fileNameLbl = nullptr;
    UIButton* removeFileBtn = nullptr;
    UIImageView* imageViewFileType = nullptr;
    // Run by the remove button; the screen showing the row sets it.
    std::function<void()> removeFileButton = [] {};

public Q_SLOTS:
    void removeFileBtnTapped();

private:
    std::unique_ptr<Ui::PDFToZipTVCell> ui_;
};
