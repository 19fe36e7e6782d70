#pragma once

#include <QLabel>
#include <QList>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <functional>

#include "platform/media/PHPhotoLibrary.h"
#include "platform/ui/UIViewController.h"

class PhotoGridModel;

// Picks several photos of the library (the user's Pictures folder, images only): a grid of the
// photos, newest first; a tap selects a photo (its cell shows its number in the selection) or
// deselects it; "Done" finishes with the selected photos in the order they were selected,
// "Cancel" gives up. At most maxSelection() photos can be selected; a tap beyond that only
// says so. The picker closes itself on finish and on cancel, then calls back.
//
// Tests: tapAssetAtIndex() is a tap on a cell, done() and cancel() the bar's buttons.
class MultiPhotoPickerController : public UIViewController {
    Q_OBJECT

public:
    // Photos selected from the start (those still in the library).
    explicit MultiPhotoPickerController(QList<PHAsset> selectedAssets = {}, QObject* parent = nullptr);
    ~MultiPhotoPickerController() override;

    int maxSelection() const { return maxSelection_; }
    // At least 1.
    void setMaxSelection(int maximum) { maxSelection_ = std::max(1, maximum); }

    // Each callback is optional. select/deselect run at the tap; cancel/finish get the selected
    // photos.
    std::function<void(const PHAsset& asset)> onSelect;
    std::function<void(const PHAsset& asset)> onDeselect;
    std::function<void(const QList<PHAsset>& assets)> onCancel;
    std::function<void(const QList<PHAsset>& assets)> onFinish;

    // The photos of the grid (after the view has loaded).
    QList<PHAsset> assets() const;
    // The selected photos, in selection order.
    QList<PHAsset> selectedAssets() const;
    // 1-based place of the photo at index in the selection, 0 when it is not selected.
    int selectionNumberAtIndex(int index) const;
    // Whether the note that the limit is reached shows.
    bool isLimitNoteShown() const;

    void tapAssetAtIndex(int index);
    void done();
    void cancel();
    // Escape, Alt+Left and the mouse's back button act as Cancel.
    bool accessibilityPerformEscape() override;

protected:
    void loadView() override;

private:
    void updateControls();

    QList<PHAsset> initialSelection_;
    int maxSelection_ = 1;
    // Grid rows of the selected photos, in selection order.
    QList<int> selectedRows_;
    bool answered_ = false;

    PhotoGridModel* model_ = nullptr;
    QPointer<QListView> grid_;
    QPointer<QPushButton> doneButton_;
    QPointer<QLabel> note_;
};
