#pragma once

#include <memory>

#include "platform/ui/UICollectionViewCell.h"

namespace Ui {
class ConvertionCollectionReusableView;
}
class UIImageView;
class UILabel;

// The title of a section of the tools grid, with an optional "new" badge.
class ConvertionCollectionReusableView : public UICollectionReusableView {
    Q_OBJECT

public:
    explicit ConvertionCollectionReusableView(
        const QString& reuseIdentifier = QStringLiteral("ConvertionCollectionReusableView"));
    ~ConvertionCollectionReusableView() override;

    UIImageView* newIconImage = nullptr;
    UILabel* headerLbl = nullptr;

private:
    std::unique_ptr<Ui::ConvertionCollectionReusableView> ui_;
};
