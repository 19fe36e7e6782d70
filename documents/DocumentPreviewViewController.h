#pragma once

#include <QPointer>
#include <memory>

#include "platform/media/UIImagePickerController.h"
#include "platform/pdfview/QLPreviewController.h"
#include "platform/pdfview/UIPrintInteractionController.h"
#include "platform/ui/UIViewController.h"

class CustomPDFView;
class File;
class UIBarButtonItem;

namespace Ui {
class DocumentPreviewViewController;
}

// One stored document, a page at a time, turned sideways. Its toolbar prints the document, adds
// a photo as the last page, shares the file, deletes the current page or the whole document and
// opens the markup editor. Every change is written into the document's file at once.
class DocumentPreviewViewController : public UIViewController,
                                      public UIPrintInteractionControllerDelegate,
                                      public UIImagePickerControllerDelegate,
                                      public QLPreviewControllerDataSource,
                                      public QLPreviewControllerDelegate {
    Q_OBJECT

public:
    explicit DocumentPreviewViewController(QObject* parent = nullptr);
    ~DocumentPreviewViewController() override;

    // The page view of the scene.
    QPointer<CustomPDFView> pdfView;
    // The document shown; set by the presenter before the screen loads.
    std::shared_ptr<File> file;
    // The toolbar items that last sent shareTapped / deleteTapped: the popover anchors on the pad.
    QPointer<UIBarButtonItem> shareSender;
    QPointer<UIBarButtonItem> deleteSender;

    void viewDidLoad() override;

    // The toolbar items, in their order: print, add page, share, delete, draw.
    QList<UIBarButtonItem*> toolbarItems() const;
    // Whether the document is still being opened: that runs on a worker (a large document takes
    // seconds to check and read), and until then the screen shows no pages.
    bool isOpeningDocument() const { return opening_; }

Q_SIGNALS:
    // The document was opened and is shown, or did not open and the screen shows no pages.
    void documentOpened();

public Q_SLOTS:
    void leftBarBtnPressed();
    void printTapped(UIBarButtonItem* sender);
    void addPageTapped(UIBarButtonItem* sender);
    void shareTapped(UIBarButtonItem* sender);
    void deleteTapped(UIBarButtonItem* sender);
    void drawTapped(UIBarButtonItem* sender);

public:
    // UIPrintInteractionControllerDelegate
    UIViewController* printInteractionControllerParentViewController(UIPrintInteractionController* controller) override;
    // UIImagePickerControllerDelegate
    void imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController* picker,
                                                            const QVariantMap& info) override;
    // QLPreviewControllerDataSource
    int numberOfPreviewItemsInPreviewController(QLPreviewController* controller) override;
    QUrl previewControllerPreviewItemAtIndex(QLPreviewController* controller, int index) override;
    // QLPreviewControllerDelegate
    QLPreviewItemEditingMode previewControllerEditingModeForPreviewItem(QLPreviewController* controller,
                                                                        const QUrl& item) override;
    void previewControllerDidUpdateContentsOfPreviewItem(QLPreviewController* controller, const QUrl& item) override;
    void previewControllerDidSaveEditedCopyOfPreviewItem(QLPreviewController* controller, const QUrl& item,
                                                         const QUrl& copyURL) override;

protected:
    void loadView() override;

private:
    void openShownDocumentLater(const QUrl& url);
    void setupBackButton();
    void setupToolbar();
    void printDocument();
    void presentPhotoPicker();
    void appendPickedImage(const QVariantMap& info);
    void shareDocument();
    void showDeleteOptions();
    void deleteCurrentPage();
    void deleteEntireDocument();
    void presentMarkupEditor();
    // Gives the page view the document in the file at url (none when it does not open) and
    // rewrites the document's thumbnail.
    void reloadDocument(const QUrl& url);
    // Removes the document's file and its thumbnail, then leaves the screen.
    void removeDocumentAndLeave();
    // Tells the user that the change could not be written into the file, and why.
    void showWriteFailure(const QString& reason);

    std::unique_ptr<Ui::DocumentPreviewViewController> ui_;
    QList<UIBarButtonItem*> toolbarItems_;
    bool opening_ = false;
};
