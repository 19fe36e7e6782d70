#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

#include "conversions/ApiResponse.h"
#include "conversions/ConversionUpload.h"
#include "conversions/SectionModal.h"
#include "documents/LocalFileManager.h"
#include "platform/media/PHPhotoLibrary.h"
#include "platform/media/VNDocumentCameraViewController.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIDocumentPickerViewController.h"
#include "platform/ui/UIStoryboard.h"
#include "platform/ui/UIViewController.h"

namespace Ui {
class ConvertionsVC;
}
class DocumentPickerDelegateHandler;
class UIAlertController;

// The "Tools" screen: every tool as a square tile in five titled sections. A tap opens the
// tool's screen, or lets the user pick a PDF first, or runs one of this screen's own flows.
class ConvertionsVC : public UIViewController,
                      public UICollectionViewDataSource,
                      public UICollectionViewDelegateFlowLayout,
                      public VNDocumentCameraViewControllerDelegate,
                      public UIDocumentPickerDelegate {
    Q_OBJECT

public:
    explicit ConvertionsVC(QObject* parent = nullptr);
    ~ConvertionsVC() override;

    UICollectionView* collectionViewConvertions = nullptr;
    QList<SectionModal> sectionsData;
    std::optional<LocalFileManager> localFileManager;
    // What the online conversion last picked; nothing reads it.
    QString fileName = QStringLiteral("pdf Doc");
    // Where office and text files are sent for conversion.
    QString convertionApiUrl = convertionEndpointURL();

    void viewDidLoad() override;

    // The one single-PDF import picker of the "Split PDF" and "Unlock PDF" tools, made on first
    // use; each pick replaces the callbacks of the one before.
    DocumentPickerDelegateHandler* pDFDocumentPicker();

    void setupMenuButton();
    // Builds the tool table (once per screen) and reloads the grid on the main queue.
    void makeSections();
    // Pushes a tool screen on this screen's navigation controller, the tab bar hidden while it
    // shows; without a navigation controller the screen is dropped.
    void pushTool(UIViewController* screen);
    // The same on a later turn of the main queue; the screen goes with this one if that is gone
    // by then.
    void queuePushTool(UIViewController* screen);
    // Presents the "Main" scene identifier, which must be a T, full screen.
    template <typename T>
    void presentFromStoryboard(const QString& identifier) {
        presentFullScreen(UIStoryboard::storyboardWithName(QStringLiteral("Main"))->instantiate<T>(identifier));
    }
    // The "Split PDF" and "Unlock PDF" pick: then runs with the copy of the picked file, a
    // failed copy shows the failure toast; neither when this screen is gone by then.
    void pickPDFThen(void (ConvertionsVC::*then)(const QUrl& copy));
    void openSplitScreen(const QUrl& fileURL);
    void showPickFailedToast();

    // Online conversion of office and text files (without a network: the "No Internet" alert).
    void presentOfficeDocumentPicker(const QStringList& documentTypes);
    void documentPickerDidPickDocumentsAtURLs(UIDocumentPickerViewController* picker, const QList<QUrl>& urls) override;
    void documentPickerWasCancelled(UIDocumentPickerViewController* picker) override;
    // Copies the pick into the Documents directory, then uploads it behind the progress overlay.
    void importForConversion(const QList<QUrl>& urls);
    void handleConversionReply(const ApiResponse& reply);
    void downloadConvertedFile(const QUrl& url);
    // On the download's worker: stores a 2xx body in the store's folder under name (or the next
    // free one), then reports on the main queue.
    static void finishDownload(const QPointer<ConvertionsVC>& screen, const QString& location,
                               const std::optional<HTTPURLResponse>& response, const std::optional<NetworkError>& error,
                               const LocalFileManager& store, const QString& name);
    void showConversionSuccess();
    // Hides the overlay and shows "Something went wrong"; a reason (a file error's sentence)
    // goes before "Please try again".
    void showConversionFailure(const QString& reason = {});

    // Unlock: after the pick, a protected copy gets a password prompt; anything else is "not
    // locked" and the copy stays.
    void unlockPickedPDF(const QUrl& url);
    void askUnlockPassword(const QUrl& url);
    // Unlocks off the main thread behind a progress overlay, then tells the outcome.
    void unlockWithEnteredPassword(UIAlertController* alert, const QUrl& url);
    // Writes an unprotected copy of the picked copy at url into the store's folder, under the
    // copy's name or the next free one, and removes the picked copy. False when the copy can't
    // be read, the password doesn't open it or the output can't be written; the picked copy is
    // removed then too. Any thread; the password is never printed.
    static bool unlockAndSave(const QUrl& url, const QString& password, const LocalFileManager& store);

    // Photos to PDF: the multi-select photo picker (access is asked for as it opens); on finish
    // the completion gets the photos in the order they were picked, on a later turn of the main
    // queue.
    void presentPhotoPicker(int maxSelection, std::function<void(const QList<PHAsset>& assets)> completion);
    void handlePhotoAuthorization(PHAuthorizationStatus status);
    void showPhotoAccessAlert();
    void openAppSettings();
    // One page per photo, written off the main thread behind a progress overlay; then the
    // success toast, the review request and the documents tab, or the failure toast.
    void photosToPDF(const QList<PHAsset>& assets);

    // Scanner to PDF: looks for scanners behind the progress overlay, then opens the document
    // camera with them, or shows the alert "No scanner found." when there is none.
    void startDocumentScan();
    // The camera's "Save": one page per scanned page, written off the main thread; the camera
    // closes, then showScanSuccess() or the failure toast. Failure and cancel of the camera
    // keep the delegate's defaults: the camera closes, nothing else happens.
    void documentCameraViewControllerDidFinishWithScan(VNDocumentCameraViewController* controller,
                                                       const VNDocumentCameraScan& scan) override;
    void scanToPDF(VNDocumentCameraViewController* controller, const VNDocumentCameraScan& scan);
    void showScanSuccess();

    int numberOfSectionsInCollectionView(UICollectionView* collectionView) override;
    int numberOfItemsInSection(UICollectionView* collectionView, int section) override;
    UICollectionViewCell* cellForItemAtIndexPath(UICollectionView* collectionView, const IndexPath& indexPath) override;
    UICollectionReusableView* viewForSupplementaryElementOfKind(UICollectionView* collectionView, const QString& kind,
                                                                const IndexPath& indexPath) override;
    // Three square tiles a line: the width less 20 points of insets and spacing, in thirds
    // (a hair less on the pad idiom).
    QSizeF sizeForItemAtIndexPath(UICollectionView* collectionView, UICollectionViewFlowLayout* layout,
                                  const IndexPath& indexPath) override;
    QSizeF referenceSizeForHeaderInSection(UICollectionView* collectionView, UICollectionViewFlowLayout* layout,
                                           int section) override;
    // The scene's insets; the last section keeps clear of the raised middle button.
    QMarginsF insetForSectionAtIndex(UICollectionView* collectionView, UICollectionViewFlowLayout* layout,
                                     int section) override;
    // Runs the tool's action; the tile stays as it is.
    void didSelectItemAtIndexPath(UICollectionView* collectionView, const IndexPath& indexPath) override;

public Q_SLOTS:
    void leftBarBtnPressed();

protected:
    void loadView() override;

private:
    void presentFullScreen(UIViewController* screen);

    std::unique_ptr<Ui::ConvertionsVC> ui_;
    DocumentPickerDelegateHandler* documentPicker_ = nullptr;
};
