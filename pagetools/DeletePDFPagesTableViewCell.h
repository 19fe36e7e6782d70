#pragma once

#include <memory>

#include "pagetools/PageCardCell.h"

namespace Ui {
class DeletePDFPagesTableViewCell;
}
class DeletePDFPagesTableViewCell;
class UIButton;

// What a card of the delete-pages grid asks of its screen: mark or unmark the card's page.
class DeletePagesDelegate {
public:
    virtual ~DeletePagesDelegate() = default;
    virtual void unmarkPage(DeletePDFPagesTableViewCell* cell) = 0;
    virtual void markPage(DeletePDFPagesTableViewCell* cell) = 0;
};

// A page card of the delete-pages grid (a collection cell): uncheckBtn marks an unmarked page,
// deletePageBtn unmarks a marked one; the screen shows one of the two.
class DeletePDFPagesTableViewCell : public PageCardCell<DeletePagesDelegate> {
    Q_OBJECT

public:
    explicit DeletePDFPagesTableViewCell(
        const QString& reuseIdentifier = QStringLiteral("DeletePDFPagesTableViewCell"));
    ~DeletePDFPagesTableViewCell() override;

    UIButton* uncheckBtn = nullptr;

public Q_SLOTS:
    void deletePageBtnPressed();
    void uncheckBtnPressed();

private:
    std::unique_ptr<Ui::DeletePDFPagesTableViewCell> ui_;
};
