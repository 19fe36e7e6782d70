#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "documents/LocalFileManager.h"
#include "pagetools/OrganizedPDFCVCell.h"
#include "pagetools/PageGridVC.h"

namespace Ui {
class OrganizedPDFVC;
}

// The organize screen: the pages of one picked PDF as cards the user reorders by dragging and
// removes with each card's button; saving writes them, in grid order, as a new document of page
// images into the app folder and closes the screen.
class OrganizedPDFVC : public PageGridVC, public DeletePageDelegate {
    Q_OBJECT

public:
    explicit OrganizedPDFVC(QObject* parent = nullptr);
    ~OrganizedPDFVC() override;

    UIButton* saveBtn = nullptr;
    UIButton* addFilefloatingBtn = nullptr;
    QList<PageImage> pdfPages;
    // Run once a save has closed the screen.
    std::function<void()> onSuccess;
    std::optional<LocalFileManager> localFileManager;

    void viewDidLoad() override;

    UICollectionViewCell* cellForItemAtIndexPath(UICollectionView* collectionView, const IndexPath& indexPath) override;
    void deletePage(OrganizedPDFCVCell* cell) override;

public Q_SLOTS:
    void addFileFloatingBtnPressed();
    // Builds and writes the document on a worker; the screen stays usable meanwhile.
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
    void closeAfterSave();

    std::unique_ptr<Ui::OrganizedPDFVC> ui_;
};
