#pragma once

#include <memory>

#include "platform/ui/UICollectionViewCell.h"

namespace Ui {
class ConvertionsCell;
}
class UIImageView;
class UILabel;

// A tile of the tools grid: the tool's picture over its name.
class ConvertionsCell : public UICollectionViewCell {
    Q_OBJECT

public:
    explicit ConvertionsCell(const QString& reuseIdentifier = QStringLiteral("ConvertionsCell"));
    ~ConvertionsCell() override;

    UIImageView* imageViewConvertion = nullptr;
    UILabel* toolNameLbl = nullptr;

private:
    std::unique_ptr<Ui::ConvertionsCell> ui_;
};
