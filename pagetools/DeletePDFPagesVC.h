#pragma once

#include <memory>
#include <optional>

#include "documents/LocalFileManager.h"
#include "pagetools/DeletePDFPagesTableViewCell.h"
#include "pagetools/PageGridVC.h"

namespace Ui {
class DeletePDFPagesVC;
}

// The delete-pages screen: the pages of one picked PDF as cards the user marks for deletion and
// reorders; saving writes the unmarked pages themselves, in grid order, as a new document into
// the app folder and closes the screen.
class DeletePDFPagesVC : public PageGridVC, public DeletePagesDelegate {
    Q_OBJECT

public:
    // One page of the list: its picture and whether it is marked for deletion.
    struct PDFPageModel {
        PageImage image;
        bool isDelete = false;
    };

    explicit DeletePDFPagesVC(QObject* parent = nullptr);
    ~DeletePDFPagesVC() override;

    UIButton* choosePDFBtn = nullptr;
    UIButton* saveBtn = nullptr;
    QList<PDFPageModel> pdfPages;
    std::optional<LocalFileManager> localFileManager;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Marks or unmarks the page of cell; nothing when the grid does not know the card.
    void setPage(DeletePDFPagesTableViewCell* cell, bool markedForDeletion);

    UICollectionViewCell* cellForItemAtIndexPath(UICollectionView* collectionView, const IndexPath& indexPath) override;
    void unmarkPage(DeletePDFPagesTableViewCell* cell) override;
    void markPage(DeletePDFPagesTableViewCell* cell) override;

public Q_SLOTS:
    void choosePDFBtnPressed();
    // Writes the unmarked pages on a worker behind the progress overlay; with none, says that one
    // must stay. A tap while a save is under way does nothing.
    void saveBtnPressed();

protected:
    void loadView() override;

    int pageCount() const override { return static_cast<int>(pdfPages.size()); }
    PageImage pageImage(int row) const override { return pdfPages.at(row).image; }
    void removeAllPages() override { pdfPages.clear(); }
    void appendPage(const PageImage& page) override { pdfPages.append(PDFPageModel{page, false}); }
    void movePage(int from, int to) override { pdfPages.move(from, to); }
    void updateButtons() override;

private:
    std::unique_ptr<Ui::DeletePDFPagesVC> ui_;
    bool saving_ = false;
};
