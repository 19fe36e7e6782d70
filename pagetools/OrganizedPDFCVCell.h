#pragma once

#include <QPointer>
#include <memory>

#include "platform/ui/UICollectionViewCell.h"

namespace Ui {
class OrganizedPDFCVCell;
}
class OrganizedPDFCVCell;
class PageImageView;
class UIButton;
class UILabel;

// What a page card asks of its screen: take the card's page off the list.
class DeletePageDelegate {
public:
    virtual ~DeletePageDelegate() = default;
    virtual void deletePage(OrganizedPDFCVCell* cell) = 0;
};

// A page card with a button that removes its page.
class OrganizedPDFCVCell : public UICollectionViewCell {
    Q_OBJECT

public:
    explicit OrganizedPDFCVCell(const QString& reuseIdentifier = QStringLiteral("OrganizedPDFCVCell"));
    ~OrganizedPDFCVCell() override;

    PageImageView* pageImageView = nullptr;
    UILabel* pageNumbLbl = nullptr;
    UIButton* deletePageBtn = nullptr;
    // The screen, set each time the card is configured.
    QPointer<QObject> delegateObject;
    DeletePageDelegate* delegate() const;
    template <typename Screen>
    void setDelegate(Screen* screen) {
        delegateObject = screen;
        delegate_ = screen;
    }

public Q_SLOTS:
    void deletePageBtnPressed();

private:
    std::unique_ptr<Ui::OrganizedPDFCVCell> ui_;
    DeletePageDelegate* delegate_ = nullptr;
};
