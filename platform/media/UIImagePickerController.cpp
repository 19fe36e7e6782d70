/*
 * Shows a photo picker and carries the user's choice to the delegate. loadView stacks the photo
 * grid (or a label for an empty library) at index 0 and the crop page after it. A tap runs
 * pickAssetAtIndex, which either answers at once or opens the crop page, whose Choose ends in
 * finish. finish and cancel both set answered_ before telling the delegate, so a picker reports at
 * most one outcome.
 */
#include "platform/media/UIImagePickerController.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "platform/media/PhotoCropView.h"
#include "platform/media/PhotoGridModel.h"
#include "platform/media/PickerBar.h"
#include "platform/ui/SheetTextButton.h"
#include "platform/ui/UIView.h"

// The default reply to a cancel only dismisses the picker.
void UIImagePickerControllerDelegate::imagePickerControllerDidCancel(UIImagePickerController* picker) {
    picker->dismissViewControllerAnimated(true);
}

UIImagePickerController::UIImagePickerController(QObject* parent) : UIViewController(parent) {}

// The camera is never available; the photo library and the saved-photos album both depend on
// preparing the library folder.
bool UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType type) {
    if (type == UIImagePickerControllerSourceType::camera) return false;
    return PHPhotoLibrary::prepareLibraryFolder();
}

void UIImagePickerController::loadView() {
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("imagePicker"));
    root->setAccessibleName(QStringLiteral("Photos"));
    root->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* cancelButton = makeSheetTextButton(QStringLiteral("Cancel"), QStringLiteral("cancelButton"), nullptr);
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    // Balances the cancel button, so the title stays centred.
    auto* balance = new QWidget;
    // Gives the balance the cancel button's preferred width.
    balance->setFixedWidth(cancelButton->sizeHint().width());
    layout->addWidget(makePickerBar(QStringLiteral("Photos"), cancelButton, balance, root));

    stack_ = new QStackedWidget(root);
    layout->addWidget(stack_, 1);

    const QList<PHAsset> photos = PHPhotoLibrary::fetchImageAssets(true);
    // With no photos, model_ stays null, so assets() is empty and pickAssetAtIndex rejects every
    // index.
    if (photos.isEmpty()) {
        auto* empty = new QLabel(QStringLiteral("No Photos\n\nPictures in your Pictures folder show up here."), stack_);
        empty->setObjectName(QStringLiteral("emptyLabel"));
        empty->setAccessibleName(QStringLiteral("No Photos"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setWordWrap(true);
        empty->setStyleSheet(QStringLiteral("color: gray;"));
        stack_->addWidget(empty);
    } else {
        grid_ = new QListView(stack_);
        model_ = new PhotoGridModel(photos, QSize(kPhotoGridCell, kPhotoGridCell), grid_);
        setUpPhotoGrid(grid_, model_);
        // A clicked cell's row is its index in the model's asset list, which pickAssetAtIndex
        // reads back through assets().
        connect(grid_, &QListView::clicked, this, [this](const QModelIndex& index) { pickAssetAtIndex(index.row()); });
        stack_->addWidget(grid_);
    }

    // The editing step.
    auto* cropPage = new QWidget(stack_);
    // Added last, this page follows the grid or label at index 0; cancelCrop and
    // accessibilityPerformEscape rely on that order.
    cropPage->setObjectName(QStringLiteral("cropPage"));
    cropPage->setStyleSheet(QStringLiteral("#cropPage { background: black; }"));
    auto* cropLayout = new QVBoxLayout(cropPage);
    cropLayout->setContentsMargins(0, 0, 0, 0);
    cropView_ = new PhotoCropView(cropPage);
    cropLayout->addWidget(cropView_, 1);
    auto* cropBar = new QWidget(cropPage);
    cropBar->setFixedHeight(52);
    auto* cropBarLayout = new QHBoxLayout(cropBar);
    auto* back =
        makeSheetTextButton(QStringLiteral("Cancel"), QStringLiteral("cropCancelButton"), cropBar, false, Qt::white);
    auto* choose =
        makeSheetTextButton(QStringLiteral("Choose"), QStringLiteral("chooseButton"), cropBar, true, Qt::white);
    connect(back, &QPushButton::clicked, this, [this] { cancelCrop(); });
    connect(choose, &QPushButton::clicked, this, [this] { chooseCrop(); });
    cropBarLayout->addWidget(back);
    cropBarLayout->addStretch(1);
    cropBarLayout->addWidget(choose);
    cropLayout->addWidget(cropBar);
    stack_->addWidget(cropPage);
    setView(root);
}

UIImage UIImagePickerController::storedPicture(const PHAsset& asset) {
    QFile file(asset.localIdentifier);
    return file.open(QIODevice::ReadOnly) ? UIImage::imageWithData(file.readAll()) : UIImage();
}

QList<PHAsset> UIImagePickerController::assets() const {
    return model_ ? model_->assets() : QList<PHAsset>();
}

void UIImagePickerController::pickAssetAtIndex(int index) {
    const QList<PHAsset> photos = assets();
    // Out-of-range taps and taps after an answer are ignored.
    if (index < 0 || index >= photos.size() || answered_) return;
    const PHAsset& asset = photos[index];
    const UIImage picture = storedPicture(asset);
    // An unreadable file leaves the picker open and unanswered.
    if (picture.isNull()) return;
    if (!allowsEditing_) {
        finish(picture, std::nullopt, {}, asset.fileURL());
        return;
    }
    // Kept so chooseCrop can report the uncut picture and the file's URL along with the cut one.
    editing_ = asset;
    editingPicture_ = picture;
    cropView_->setImage(picture.toImage());
    // The crop view's parent is the crop page added to the stack in loadView.
    stack_->setCurrentWidget(cropView_->parentWidget());
}

void UIImagePickerController::chooseCrop() {
    // Choose does nothing until a picture has been loaded into the crop view.
    if (!cropView_ || cropView_->image().isNull()) return;
    finish(editingPicture_, UIImage(cropView_->croppedImage()), cropView_->cropRect(), editing_.fileURL());
}

void UIImagePickerController::cancelCrop() {
    // Returns to page 0, the grid; editing_ keeps the old asset until the next pick replaces it.
    if (stack_) stack_->setCurrentIndex(0);
}

void UIImagePickerController::cancel() {
    if (answered_) return;
    answered_ = true;
    if (delegate_)
        delegate_->imagePickerControllerDidCancel(this);
    else
        dismissViewControllerAnimated(true);
}

void UIImagePickerController::finishPickingWithImage(const UIImage& image, const UIImage& editedImage) {
    const QImage picture = image.toImage();
    const std::optional<UIImage> edited =
        allowsEditing_ ? std::optional<UIImage>(editedImage.isNull() ? image : editedImage) : std::nullopt;
    // An empty URL is invalid, so finish leaves out the image URL key.
    finish(image, edited, allowsEditing_ ? picture.rect() : QRect(), {});
}

void UIImagePickerController::finish(const UIImage& original, const std::optional<UIImage>& edited, const QRect& crop,
                                     const QUrl& url) {
    if (answered_) return;
    answered_ = true;
    QVariantMap info;
    info.insert(UIImagePickerControllerMediaType, QStringLiteral("public.image"));
    info.insert(UIImagePickerControllerOriginalImage, QVariant::fromValue(original));
    // The edited image and the crop rectangle are inserted together or not at all.
    if (edited) {
        info.insert(UIImagePickerControllerEditedImage, QVariant::fromValue(*edited));
        info.insert(UIImagePickerControllerCropRect, crop);
    }
    if (url.isValid()) info.insert(UIImagePickerControllerImageURL, url);
    // With a delegate, dismissing is left to the delegate; without one, the picker dismisses
    // itself.
    if (delegate_)
        delegate_->imagePickerControllerDidFinishPickingMediaWithInfo(this, info);
    else
        dismissViewControllerAnimated(true);
}

bool UIImagePickerController::accessibilityPerformEscape() {
    // Any page other than index 0 is the crop page.
    if (stack_ && stack_->currentIndex() != 0) {
        cancelCrop();
    } else {
        cancel();
    }
    return true;
}
