#pragma once

#include <QListView>
#include <QMetaType>
#include <QPointer>
#include <QStackedWidget>
#include <QVariantMap>

#include "platform/media/PHPhotoLibrary.h"
#include "platform/media/PhotoCropView.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIViewController.h"

class PhotoGridModel;
class UIImagePickerController;

Q_DECLARE_METATYPE(UIImage)

// Keys of the media info handed to the delegate.
inline const QString UIImagePickerControllerMediaType = QStringLiteral("UIImagePickerControllerMediaType");
// The picture as picked, a UIImage; a photo of the library carries its stored bytes
// (UIImage::encodedData).
inline const QString UIImagePickerControllerOriginalImage = QStringLiteral("UIImagePickerControllerOriginalImage");
// The picture as cut in the editing step, a UIImage (only with allowsEditing).
inline const QString UIImagePickerControllerEditedImage = QStringLiteral("UIImagePickerControllerEditedImage");
// The editing step's frame in image pixels, a QRect (only with allowsEditing).
inline const QString UIImagePickerControllerCropRect = QStringLiteral("UIImagePickerControllerCropRect");
// The picked file, a QUrl (absent for a picture handed in by a test).
inline const QString UIImagePickerControllerImageURL = QStringLiteral("UIImagePickerControllerImageURL");

enum class UIImagePickerControllerSourceType { photoLibrary, camera, savedPhotosAlbum };

class UIImagePickerControllerDelegate {
public:
    virtual ~UIImagePickerControllerDelegate() = default;
    // The user picked a picture. The delegate dismisses the picker.
    virtual void imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController* picker,
                                                                    const QVariantMap& info) = 0;
    // The user cancelled; by default the picker is dismissed.
    virtual void imagePickerControllerDidCancel(UIImagePickerController* picker);
};

// Picks one photo from the photo library (the user's Pictures folder): a grid of the photos,
// newest first; a tap picks one. With allowsEditing a crop step follows (a movable, resizable
// square) before the delegate is told.
//
// Tests: pickAssetAtIndex() is a tap on a cell; cropView() is the editing step, chooseCrop()
// its "Choose" button; finishPickingWithImage() answers with a given picture.
class UIImagePickerController : public UIViewController {
    Q_OBJECT

public:
    explicit UIImagePickerController(QObject* parent = nullptr);

    // The library sources are available when the Pictures folder exists or can be made; this
    // platform has no camera source.
    static bool isSourceTypeAvailable(UIImagePickerControllerSourceType type);

    UIImagePickerControllerSourceType sourceType() const { return sourceType_; }
    void setSourceType(UIImagePickerControllerSourceType type) { sourceType_ = type; }
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool allows) { allowsEditing_ = allows; }
    UIImagePickerControllerDelegate* delegate() const { return delegate_; }
    // Not owned.
    void setDelegate(UIImagePickerControllerDelegate* delegate) { delegate_ = delegate; }

    // The photos in the grid (after the view has loaded).
    QList<PHAsset> assets() const;
    // As a tap on the photo: the crop step with allowsEditing, else the delegate is told.
    void pickAssetAtIndex(int index);
    PhotoCropView* cropView() const { return cropView_; }
    // The crop step's "Choose": the delegate gets the original and the cut picture.
    void chooseCrop();
    // The crop step's "Cancel": back to the grid.
    void cancelCrop();
    // The bar's "Cancel".
    void cancel();
    // Escape, Alt+Left and the mouse's back button: the crop step's Cancel, else the bar's.
    bool accessibilityPerformEscape() override;
    // Answers as if image had been picked (and, with allowsEditing, cut to editedImage or the
    // whole picture).
    void finishPickingWithImage(const UIImage& image, const UIImage& editedImage = {});

protected:
    void loadView() override;

private:
    // The photo decoded, with its file's bytes kept (UIImage::encodedData), so that what is
    // made of it can store the picture as it is. Null when unreadable.
    static UIImage storedPicture(const PHAsset& asset);
    void finish(const UIImage& original, const std::optional<UIImage>& edited, const QRect& crop, const QUrl& url);

    UIImagePickerControllerSourceType sourceType_ = UIImagePickerControllerSourceType::photoLibrary;
    bool allowsEditing_ = false;
    UIImagePickerControllerDelegate* delegate_ = nullptr;

    QPointer<QStackedWidget> stack_;
    QPointer<QListView> grid_;
    PhotoGridModel* model_ = nullptr;
    QPointer<PhotoCropView> cropView_;
    PHAsset editing_;
    UIImage editingPicture_;
    bool answered_ = false;
};
