/*
 * Declares the merge-list row. Its form hides behind a forward-declared Ui class held in ui_, and
 * the two public pointers point into that form.
 */
#pragma once

#include <memory>

#include "platform/ui/UITableViewCell.h"

namespace Ui {
class SelectedFilesTableViewCell;
}
class UIButton;
class UILabel;

// A row of the merge list: the picked file's name.
class SelectedFilesTableViewCell : public UITableViewCell {
    Q_OBJECT

public:
    explicit SelectedFilesTableViewCell(const QString& reuseIdentifier = QStringLiteral("SelectedFilesTableViewCell"));
    // Declared out of line because Ui::SelectedFilesTableViewCell is incomplete in this header.
    ~SelectedFilesTableViewCell() override;

    // Set by the constructor; both are null until then.
    UILabel* fileNameLbl = nullptr;
    UIButton* removeFileButton = nullptr;

private:
    std::unique_ptr<Ui::SelectedFilesTableViewCell> ui_;
};
