#pragma once

#include <memory>
#include <optional>

#include "documents/LocalFileManager.h"
#include "pagetools/PageImageGridVC.h"

namespace Ui {
class OrganizedPDFVC;
}

// The organize screen: the pages of one picked PDF as cards the user reorders by dragging and
// removes with each card's button; saving writes them, in grid order, as a new document of page
// images into the app folder and closes the screen.
class OrganizedPDFVC : public PageImageGridVC {
    Q_OBJECT

public:
    explicit OrganizedPDFVC(QObject* parent = nullptr);
    ~OrganizedPDFVC() override;

    std::optional<LocalFileManager> localFileManager;

    void viewDidLoad() override;

    UICollectionViewCell* cellForItemAtIndexPath(UICollectionView* collectionView, const IndexPath& indexPath) override;

public Q_SLOTS:
    // Builds and writes the document on a worker; the screen stays usable meanwhile.
    void saveBtnPressed() override;

protected:
    void loadView() override;

private:
    void closeAfterSave();

    std::unique_ptr<Ui::OrganizedPDFVC> ui_;
};
