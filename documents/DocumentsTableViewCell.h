#pragma once

#include <memory>

#include "platform/ui/UIImage.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UIView.h"

namespace Ui {
class DocumentsTableViewCell;
}
class File;
class UIImageView;
class UILabel;

// A row of the home list: the document's first-page picture in a rounded, shadowed frame, its
// name, its date label and its page count.
class DocumentsTableViewCell : public UITableViewCell {
    Q_OBJECT

public:
    static constexpr qreal kCornerRadius = 6.0;
    static constexpr qreal kSeparatorInset = 76.0;

    explicit DocumentsTableViewCell(const QString& reuseIdentifier = QStringLiteral("DocumentsTableViewCell"));
    ~DocumentsTableViewCell() override;

    UIImageView* thumbnailImageView = nullptr;
    UIView* containerImageView = nullptr;
    UILabel* nameLabel = nullptr;
    UILabel* dateLabel = nullptr;
    UILabel* pageLabel = nullptr;

    // Shows the document; a null thumbnail shows no picture.
    void configure(const File& file, const UIImage& thumbnail);

private:
    // The set-up once the scene is loaded: the frame's shadow, the rounded corners, the separator.
    void awakeFromNib();

    std::unique_ptr<Ui::DocumentsTableViewCell> ui_;
};
