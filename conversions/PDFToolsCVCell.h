#pragma once

#include <memory>

#include "platform/ui/UICollectionViewCell.h"

namespace Ui {
class PDFToolsCVCell;
}
class UIImageView;
class UILabel;

// A tool tile with a "new" badge in its corner, for scenes that list tools that way.
class PDFToolsCVCell : public UICollectionViewCell {
    Q_OBJECT

public:
    explicit PDFToolsCVCell(const QString& reuseIdentifier = QStringLiteral("PDFToolsCVCell"));
    ~PDFToolsCVCell() override;

    UIImageView* toolImageView = nullptr;
    UILabel* toolNameLbl = nullptr;
    UIImageView* newIconImageView = nullptr;

private:
    std::unique_ptr<Ui::PDFToolsCVCell> ui_;
};
