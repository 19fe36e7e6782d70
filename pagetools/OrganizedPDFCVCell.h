#pragma once

#include <memory>

#include "pagetools/PageCardCell.h"

namespace Ui {
class OrganizedPDFCVCell;
}
class OrganizedPDFCVCell;

// What a page card asks of its screen: take the card's page off the list.
class DeletePageDelegate {
public:
    virtual ~DeletePageDelegate() = default;
    virtual void deletePage(OrganizedPDFCVCell* cell) = 0;
};

// A page card with a button that removes its page.
class OrganizedPDFCVCell : public PageCardCell<DeletePageDelegate> {
    Q_OBJECT

public:
    explicit OrganizedPDFCVCell(const QString& reuseIdentifier = QStringLiteral("OrganizedPDFCVCell"));
    ~OrganizedPDFCVCell() override;

public Q_SLOTS:
    void deletePageBtnPressed();

private:
    std::unique_ptr<Ui::OrganizedPDFCVCell> ui_;
};
