#pragma once

#include <functional>

#include "pagetools/OrganizedPDFCVCell.h"
#include "pagetools/PageGridVC.h"

// A page tool whose list is the page pictures themselves, each card with a button that removes
// its page: the organize and PDF-to-photos screens. The pick button shows while the list is
// empty, the save button while it is not.
class PageImageGridVC : public PageGridVC, public DeletePageDelegate {
    Q_OBJECT

public:
    UIButton* saveBtn = nullptr;
    UIButton* addFilefloatingBtn = nullptr;
    QList<PageImage> pdfPages;
    // Run once a save has closed the screen.
    std::function<void()> onSuccess;

    void deletePage(OrganizedPDFCVCell* cell) override;

public Q_SLOTS:
    void addFileFloatingBtnPressed();
    virtual void saveBtnPressed() = 0;

protected:
    using PageGridVC::PageGridVC;

    // Takes the scene's grid and buttons as the outlets, registers the page card, styles the
    // buttons ("Choose PDF" on the pick button) and wires them to addFileFloatingBtnPressed and
    // saveBtnPressed.
    void adoptScene(UICollectionView* grid, UIButton* pickButton, UIButton* saveButton);

    // A card for the page in row with the common parts set.
    OrganizedPDFCVCell* dequeueCard(UICollectionView* collectionView, const IndexPath& indexPath);

    int pageCount() const override { return static_cast<int>(pdfPages.size()); }
    PageImage pageImage(int row) const override { return pdfPages.at(row); }
    void removeAllPages() override { pdfPages.clear(); }
    void appendPage(const PageImage& page) override { pdfPages.append(page); }
    void movePage(int from, int to) override { pdfPages.move(from, to); }
    void updateButtons() override;
};
