#pragma once

#include <QPointer>
#include <memory>

#include "platform/ui/UICollectionViewCell.h"

namespace Ui {
class DeletePDFPagesTableViewCell;
}
class DeletePDFPagesTableViewCell;
class PageImageView;
class UIButton;
class UILabel;

// What a card of the delete-pages grid asks of its screen: mark or unmark the card's page.
class DeletePagesDelegate {
public:
    virtual ~DeletePagesDelegate() = default;
    virtual void unmarkPage(DeletePDFPagesTableViewCell* cell) = 0;
    virtual void markPage(DeletePDFPagesTableViewCell* cell) = 0;
};

// A page card of the delete-pages grid (a collection cell): uncheckBtn marks an unmarked page,
// deletePageBtn unmarks a marked one; the screen shows one of the two.
class DeletePDFPagesTableViewCell : public UICollectionViewCell {
    Q_OBJECT

public:
    explicit DeletePDFPagesTableViewCell(const QString& reuseIdentifier = QStringLiteral("DeletePDFPagesTableViewCell"));
    ~DeletePDFPagesTableViewCell() override;

    PageImageView* pageImageView = nullptr;
    UILabel* pageNumbLbl = nullptr;
    UIButton* deletePageBtn = nullptr;
    UIButton* uncheckBtn = nullptr;
    // The screen, set each time the card is configured.
    QPointer<QObject> delegateObject;
    DeletePagesDelegate* delegate() const;
    template <typename Screen>
    void setDelegate(Screen* screen) {
        delegateObject = screen;
        delegate_ = screen;
    }

public Q_SLOTS:
    void deletePageBtnPressed();
    void uncheckBtnPressed();

private:
    std::unique_ptr<Ui::DeletePDFPagesTableViewCell> ui_;
    DeletePagesDelegate* delegate_ = nullptr;
};
