#pragma once

#include <functional>
#include <memory>

#include "pagetools/OrganizedPDFCVCell.h"
#include "pagetools/PageGridVC.h"

namespace Ui {
class PDFToPhotosVC;
}

// The PDF-to-photos screen: the pages of one picked PDF as cards the user reorders and removes;
// saving adds each page, in grid order, as a picture to the photo library, confirms with
// "Saved!" and closes the screen.
class PDFToPhotosVC : public PageGridVC, public DeletePageDelegate {
    Q_OBJECT

public:
    explicit PDFToPhotosVC(QObject* parent = nullptr);
    ~PDFToPhotosVC() override;

    UIButton* saveBtn = nullptr;
    UIButton* addFilefloatingBtn = nullptr;
    // Run once OK on "Saved!" has closed the screen.
    std::function<void()> onSuccess;
    QList<PageImage> pdfPages;

    void viewDidLoad() override;

    // Hands every page picture to the photo library (drawn and written on a worker, in grid
    // order) and shows "Saved!" at once; a picture the library refuses is reported by
    // imageDidFinishSavingWithError.
    void savePagesToPhotos();
    // The photo library's report on the pictures of one save: the first error, if any, is shown
    // in a "Save error" alert (one per save, however many pictures failed).
    void imageDidFinishSavingWithError(const QString& errorDescription);

    UICollectionViewCell* cellForItemAtIndexPath(UICollectionView* collectionView, const IndexPath& indexPath) override;
    void deletePage(OrganizedPDFCVCell* cell) override;

public Q_SLOTS:
    void addFileFloatingBtnPressed();
    void saveBtnPressed();

protected:
    void loadView() override;

    int pageCount() const override { return static_cast<int>(pdfPages.size()); }
    PageImage pageImage(int row) const override { return pdfPages.at(row); }
    void removeAllPages() override { pdfPages.clear(); }
    void appendPage(const PageImage& page) override { pdfPages.append(page); }
    void movePage(int from, int to) override { pdfPages.move(from, to); }
    void updateButtons() override;

private:
    void closeScreen();

    std::unique_ptr<Ui::PDFToPhotosVC> ui_;
};
