#pragma once

#include <memory>
#include <optional>

#include "documents/LocalFileManager.h"
#include "pagetools/PageImageGridVC.h"

namespace Ui {
class OrganizedPDFVC;
}

// The organize screen: the pages of one picked PDF as cards the user reorders by dragging and
// removes with each card's button; saving writes the pages themselves, in grid order, as a new
// document into the app folder and closes the screen.
class OrganizedPDFVC : public PageImageGridVC {
    Q_OBJECT

public:
    explicit OrganizedPDFVC(QObject* parent = nullptr);
    ~OrganizedPDFVC() override;

    std::optional<LocalFileManager> localFileManager;

    void viewDidLoad() override;

    UICollectionViewCell* cellForItemAtIndexPath(UICollectionView* collectionView, const IndexPath& indexPath) override;

public Q_SLOTS:
    // Builds and writes the document on a worker behind the progress overlay. A tap while a save
    // is under way does nothing.
    void saveBtnPressed() override;

protected:
    void loadView() override;

private:
    void closeAfterSave();

    std::unique_ptr<Ui::OrganizedPDFVC> ui_;
    bool saving_ = false;
};
