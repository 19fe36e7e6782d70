#pragma once

#include <memory>

#include "pagetools/PageImageGridVC.h"

namespace Ui {
class PDFToPhotosVC;
}

// The PDF-to-photos screen: the pages of one picked PDF as cards the user reorders and removes;
// saving adds each page, in grid order, as a picture to the photo library, confirms with
// "Saved!" and closes the screen.
class PDFToPhotosVC : public PageImageGridVC {
    Q_OBJECT

public:
    explicit PDFToPhotosVC(QObject* parent = nullptr);
    ~PDFToPhotosVC() override;

    void viewDidLoad() override;

    // Hands every page picture to the photo library (drawn and written on a worker, in grid
    // order) and shows "Saved!" at once; a picture the library refuses is reported by
    // imageDidFinishSavingWithError.
    void savePagesToPhotos();
    // The photo library's report on the pictures of one save: the first error, if any, is shown
    // in a "Save error" alert (one per save, however many pictures failed).
    void imageDidFinishSavingWithError(const QString& errorDescription);

    UICollectionViewCell* cellForItemAtIndexPath(UICollectionView* collectionView, const IndexPath& indexPath) override;

public Q_SLOTS:
    void saveBtnPressed() override;

protected:
    void loadView() override;

private:
    void closeScreen();

    std::unique_ptr<Ui::PDFToPhotosVC> ui_;
};
