/*
 * Shows one stored PDF a page at a time and offers printing, adding a photo as a page, sharing,
 * deleting a page or the whole document, and markup. The document is opened on a worker queue;
 * opening_ stays true until it arrives, and a document shown meanwhile after an edit is not
 * overwritten. Page edits go through PDFManager, and markup goes through a full-screen editor
 * whose edited copy is written over the shown file and reopened. Write failures appear in an
 * alert, and each callback posted to the main queue first checks a QPointer to the screen.
 */
#include "documents/DocumentPreviewViewController.h"

#include <QToolButton>

#include "common/BarButtons.h"
#include "common/FailureDetail.h"
#include "documents/File.h"
#include "documents/LocalFileManager.h"
#include "documents/PDFViewLookup.h"
#include "documents/PencilKitViewController.h"
#include "documents/ShowAlert.h"
#include "pagetools/PDFManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdfview/CustomPDFView.h"
#include "platform/ui/SKStoreReviewController.h"
#include "platform/ui/UIActivityViewController.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIPopoverPresentationController.h"
#include "ui_DocumentPreviewViewController.h"

namespace {

// The user default that decides whether the photo picker allows editing; it is read again when the
// picture arrives, to choose between the edited and the original image.
const QString kPhotoEditingKey = QStringLiteral("isPhotoEditigOn");
// The accessibility identifier set on the page view and used to find that view again in the view
// tree.
const QString kPDFViewIdentifier = QStringLiteral("pdfView");

// The document at url for the page view; a file that does not open says why in the console.
std::shared_ptr<PDFDocument> openShownDocument(const QUrl& url) {
    PDFError error;
    // Null on failure; callers pass that on, so a file that does not open leaves the page view
    // empty.
    auto document = PDFDocument::fromURL(url, error);
    if (!document) Console::print(QStringLiteral("The document could not be opened: ") + error.localizedDescription);
    return document;
}

bool isPad() {
    return UIDevice::currentDevice().userInterfaceIdiom() == UIUserInterfaceIdiom::pad;
}

// Anchors a popover presentation at a toolbar item (the pad idiom presents sheets as popovers).
void anchorAt(UIViewController* presented, UIBarButtonItem* item) {
    // On other idioms, or with a null item, the sheet is presented without an anchor.
    if (!isPad() || !item) return;
    if (UIPopoverPresentationController* popover = presented->popoverPresentationController()) {
        popover->setBarButtonItem(item);
        popover->setSourceView(item->customView());
    }
}

QString applicationDisplayName() {
    const QString display = Bundle::main().objectForInfoDictionaryKey(QStringLiteral("CFBundleDisplayName")).toString();
    // Falls back to the bundle's app name when the Info dictionary has no display name.
    return display.isEmpty() ? Bundle::appName() : display;
}

}  // namespace

DocumentPreviewViewController::DocumentPreviewViewController(QObject* parent)
    : UIViewController(parent), ui_(std::make_unique<Ui::DocumentPreviewViewController>()) {}

DocumentPreviewViewController::~DocumentPreviewViewController() {
    // The print controller is shared and outlives this screen, so its delegate is cleared only
    // when it still points here.
    if (UIPrintInteractionController::sharedPrintController()->delegate() == this)
        UIPrintInteractionController::sharedPrintController()->setDelegate(nullptr);
}

void DocumentPreviewViewController::loadView() {
    auto* root = new QWidget;
    ui_->setupUi(root);
    pdfView = ui_->pdfView;
    // The toolbar needs the form's buttons, so it is set up after setupUi and before the root view
    // is handed over.
    setupToolbar();
    setView(root);
}

QList<UIBarButtonItem*> DocumentPreviewViewController::toolbarItems() const {
    return toolbarItems_;
}

void DocumentPreviewViewController::setupToolbar() {
    using Action = void (DocumentPreviewViewController::*)(UIBarButtonItem*);
    // Each entry ties a form button to its image name and handler; this order is the order of
    // toolbarItems_.
    const QList<std::tuple<QToolButton*, QString, Action>> entries{
        {ui_->printButton, QStringLiteral("preview_print"), &DocumentPreviewViewController::printTapped},
        {ui_->addPageButton, QStringLiteral("preview_add_page"), &DocumentPreviewViewController::addPageTapped},
        {ui_->shareButton, QStringLiteral("preview_share"), &DocumentPreviewViewController::shareTapped},
        {ui_->deleteButton, QStringLiteral("preview_delete"), &DocumentPreviewViewController::deleteTapped},
        {ui_->drawButton, QStringLiteral("preview_draw"), &DocumentPreviewViewController::drawTapped}};
    const QColor tint = UIColor::tintColor();
    for (const auto& [button, image, action] : entries) {
        const QSize side = button->iconSize();
        // Tinted for the normal state and light grey for the disabled state, both at scale 2.
        QIcon icon(UIImage::imageNamed(image).pixmap(side, tint, 2.0));
        icon.addPixmap(UIImage::imageNamed(image).pixmap(side, UIColor::lightGrayColor(), 2.0), QIcon::Disabled);
        button->setIcon(icon);
        button->setCursor(Qt::PointingHandCursor);
        auto* item = new UIBarButtonItem(button, this);
        item->setAccessibilityIdentifier(button->objectName());
        const Action tapped = action;
        // The item is captured so each handler receives its own item, which share and delete keep
        // as their popover anchor.
        item->setAction([this, item, tapped] { (this->*tapped)(item); });
        // A click triggers the item, which runs the action set just above.
        connect(button, &QToolButton::clicked, item, &UIBarButtonItem::trigger);
        toolbarItems_ << item;
    }
}

void DocumentPreviewViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    setupBackButton();
    View::setAccessibilityIdentifier(pdfView, kPDFViewIdentifier);
    pdfView->setAccessibleName(NSLocalizedString(QStringLiteral("Document pages")));
    // Without a file the title is left as it is, and below no document is opened.
    if (file) navigationItem().setTitle(file->displayName);

    pdfView->setDisplayMode(PDFDisplayMode::singlePage);
    pdfView->setAutoScales(true);
    pdfView->setDisplayDirection(PDFDisplayDirection::horizontal);
    // The document is opened on a worker, for as long as the screen shows it: the window never
    // waits for a large one. A file that does not open shows no pages.
    pdfView->setDocument(nullptr);
    if (file) openShownDocumentLater(file->fileURL);
    pdfView->usePageViewController(true);
    hideScrollIndicators(*pdfView);

    QPointer<DocumentPreviewViewController> self = this;
    // Asked on a later turn, and only while the screen still exists.
    DispatchQueue::main().async([self] {
        if (self) SKStoreReviewController::requestReview();
    });
}

void DocumentPreviewViewController::setupBackButton() {
    // The custom back button takes the same path as leftBarBtnPressed, which the delete actions
    // also end in.
    setCustomBackButton(this, [this] { leftBarBtnPressed(); });
}

void DocumentPreviewViewController::leftBarBtnPressed() {
    // Nothing happens when the screen is not in a navigation stack.
    if (UINavigationController* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void DocumentPreviewViewController::printTapped(UIBarButtonItem* sender) {
    Q_UNUSED(sender);
    printDocument();
}

void DocumentPreviewViewController::addPageTapped(UIBarButtonItem* sender) {
    Q_UNUSED(sender);
    presentPhotoPicker();
}

void DocumentPreviewViewController::shareTapped(UIBarButtonItem* sender) {
    // Kept as the anchor for the share sheet's popover on the pad idiom.
    shareSender = sender;
    shareDocument();
}

void DocumentPreviewViewController::deleteTapped(UIBarButtonItem* sender) {
    // Kept as the anchor for the delete sheet's popover on the pad idiom.
    deleteSender = sender;
    showDeleteOptions();
}

void DocumentPreviewViewController::drawTapped(UIBarButtonItem* sender) {
    Q_UNUSED(sender);
    presentMarkupEditor();
}

// --- Print -------------------------------------------------------------------------------------

void DocumentPreviewViewController::printDocument() {
    if (!file) return;
    UIPrintInteractionController* controller = UIPrintInteractionController::sharedPrintController();
    // Set on each print so that the parent-controller query below reaches this screen; the
    // destructor undoes it.
    controller->setDelegate(this);
    // Photo output and the copies control are set only for a URL the print system can print;
    // otherwise the shared controller keeps its current print info.
    if (UIPrintInteractionController::canPrintURL(file->fileURL)) {
        UIPrintInfo info = UIPrintInfo::printInfoWithDictionary();
        info.outputType = UIPrintInfo::OutputType::photo;
        controller->setPrintInfo(info);
        controller->setShowsNumberOfCopies(true);
    }
    controller->setPrintingItems({file->fileURL});
    controller->presentFromRect(View::frame(view()), view(), true);
}

UIViewController* DocumentPreviewViewController::printInteractionControllerParentViewController(
    UIPrintInteractionController* controller) {
    Q_UNUSED(controller);
    // The print UI is presented from the navigation controller, which is null when there is none.
    return navigationController();
}

// --- Add a page --------------------------------------------------------------------------------

void DocumentPreviewViewController::presentPhotoPicker() {
    // Without a saved-photos source, the tap does nothing.
    if (!UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::savedPhotosAlbum)) return;
    auto* picker = new UIImagePickerController;
    picker->setDelegate(this);
    picker->setSourceType(UIImagePickerControllerSourceType::savedPhotosAlbum);
    picker->setAllowsEditing(UserDefaults::standard().boolForKey(kPhotoEditingKey));
    presentViewController(picker, true);
}

void DocumentPreviewViewController::imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController* picker,
                                                                                       const QVariantMap& info) {
    QPointer<DocumentPreviewViewController> self = this;
    // The page is appended only after the picker is gone, and only while this screen still exists.
    picker->dismissViewControllerAnimated(true, [self, info] {
        if (self) self->appendPickedImage(info);
    });
}

void DocumentPreviewViewController::appendPickedImage(const QVariantMap& info) {
    const bool edited = UserDefaults::standard().boolForKey(kPhotoEditingKey);
    const QVariant entry =
        info.value(edited ? UIImagePickerControllerEditedImage : UIImagePickerControllerOriginalImage);
    // A missing entry, or one that holds no image, adds nothing.
    if (entry.metaType() != QMetaType::fromType<UIImage>()) return;
    QString failure;
    const auto outcome = PDFManager::appendImagePage(
        entry.value<UIImage>(), pdfView, file ? std::optional<QUrl>(file->fileURL) : std::nullopt, &failure);
    // Outcomes other than writeFailed show nothing; failure carries the reason into the alert.
    if (outcome == PDFManager::Outcome::writeFailed) showWriteFailure(failure);
}

// --- Share -------------------------------------------------------------------------------------

void DocumentPreviewViewController::shareDocument() {
    if (!file) return;
    auto* share = new UIActivityViewController({QVariant(file->fileURL)});
    anchorAt(share, shareSender);
    presentViewController(share, true);
}

// --- Delete ------------------------------------------------------------------------------------

void DocumentPreviewViewController::showDeleteOptions() {
    auto* sheet = UIAlertController::alertControllerWithTitle(NSLocalizedString(QStringLiteral("Delete")),
                                                              NSLocalizedString(QStringLiteral("Are you sure?")),
                                                              UIAlertControllerStyle::actionSheet);
    QPointer<DocumentPreviewViewController> self = this;
    // The choices follow the page count at the moment the sheet opens: a one-page document offers
    // only deleting the document, while longer ones offer the current page or all of it.
    const auto document = pdfView ? pdfView->document() : nullptr;
    if (document && document->pageCount() == 1) {
        sheet->addAction(NSLocalizedString(QStringLiteral("Delete document")), UIAlertActionStyle::defaultStyle,
                         [self] {
                             if (self) self->deleteCurrentPage();
                         });
    } else {
        sheet->addAction(NSLocalizedString(QStringLiteral("Current page")), UIAlertActionStyle::defaultStyle, [self] {
            if (self) self->deleteCurrentPage();
        });
        sheet->addAction(NSLocalizedString(QStringLiteral("Entire document")), UIAlertActionStyle::defaultStyle,
                         [self] {
                             if (self) self->deleteEntireDocument();
                         });
    }
    // Cancel has no handler; it only closes the sheet.
    sheet->addAction(NSLocalizedString(QStringLiteral("Cancel")), UIAlertActionStyle::cancel);
    anchorAt(sheet, deleteSender);
    presentViewController(sheet, true);
}

void DocumentPreviewViewController::deleteCurrentPage() {
    if (!file || !pdfView) return;
    const auto document = pdfView->document();
    // Checked again at tap time: deleting the last page removes the file instead of leaving an
    // empty document.
    if (document && document->pageCount() == 1) {
        removeDocumentAndLeave();
        return;
    }
    QString failure;
    // The index is that of the page shown when the action runs, not when the sheet opened.
    const auto outcome = PDFManager::deletePage(currentPageIndex(*pdfView), document, file->fileURL, pdfView, &failure);
    if (outcome == PDFManager::Outcome::writeFailed) showWriteFailure(failure);
}

void DocumentPreviewViewController::deleteEntireDocument() {
    if (!file) return;
    removeDocumentAndLeave();
}

void DocumentPreviewViewController::removeDocumentAndLeave() {
    try {
        // A thumbnail left behind would later be shown for another document of the same name.
        LocalFileManager().removeDocument(file->fileURL);
    } catch (const FileError& error) {
        // A failed removal is only logged; the screen is still popped below.
        Console::print(error.localizedDescription());
    }
    leftBarBtnPressed();
}

// --- Markup ------------------------------------------------------------------------------------

void DocumentPreviewViewController::presentMarkupEditor() {
    // The editor gets its one item and its editing mode from this screen as data source, and
    // reports saves back to it as delegate.
    auto* editor = new PencilKitViewController;
    editor->setDataSource(this);
    editor->setDelegate(this);
    editor->setModalPresentationStyle(UIModalPresentationStyle::fullScreen);
    presentViewController(editor, true);
}

int DocumentPreviewViewController::numberOfPreviewItemsInPreviewController(QLPreviewController* controller) {
    Q_UNUSED(controller);
    return 1;
}

QUrl DocumentPreviewViewController::previewControllerPreviewItemAtIndex(QLPreviewController* controller, int index) {
    Q_UNUSED(controller);
    Q_UNUSED(index);
    // An empty URL when there is no file.
    return file ? file->fileURL : QUrl();
}

QLPreviewItemEditingMode DocumentPreviewViewController::previewControllerEditingModeForPreviewItem(
    QLPreviewController* controller, const QUrl& item) {
    Q_UNUSED(controller);
    Q_UNUSED(item);
    // Edits are saved into the item itself; previewControllerDidUpdateContentsOfPreviewItem then
    // reloads it.
    return QLPreviewItemEditingMode::updateContents;
}

void DocumentPreviewViewController::previewControllerDidUpdateContentsOfPreviewItem(QLPreviewController* controller,
                                                                                    const QUrl& item) {
    Q_UNUSED(controller);
    QPointer<DocumentPreviewViewController> self = this;
    // Reloaded on the main queue, and only while the screen still exists.
    DispatchQueue::main().async([self, item] {
        if (self) self->reloadDocument(item);
    });
}

void DocumentPreviewViewController::previewControllerDidSaveEditedCopyOfPreviewItem(QLPreviewController* controller,
                                                                                    const QUrl& item,
                                                                                    const QUrl& copyURL) {
    Q_UNUSED(controller);
    Q_UNUSED(item);
    // The page view is looked up by its identifier in the current view tree rather than through
    // pdfView.
    CustomPDFView* shown = findPDFView(view(), kPDFViewIdentifier);
    const auto edited = PDFDocument::fromURL(copyURL);
    // A copy that does not open changes nothing.
    if (!edited) return;
    // Marks saved before the shown document finished opening are not dropped: it is opened now.
    if (shown && !shown->document() && opening_ && file) shown->setDocument(openShownDocument(file->fileURL));
    // Only a shown document that has a file URL can be written over; otherwise the copy is
    // dropped.
    if (!shown || !shown->document() || shown->document()->documentURL().isEmpty()) return;
    // The copy replaces the very file shown, never one another program put in its place.
    const bool written = edited->writeOverFileOf(*shown->document());
    // On failure the alert shows the copy's last error, and the shown file is reloaded as it is
    // stored.
    if (!written) showWriteFailure(edited->lastError().localizedDescription);
    reloadDocument(written ? edited->documentURL() : shown->document()->documentURL());
    // Laid out again for the replaced document.
    shown->layoutDocumentView();
}

void DocumentPreviewViewController::openShownDocumentLater(const QUrl& url) {
    // Set before the worker starts, so an edited copy saved meanwhile opens the document itself
    // first.
    opening_ = true;
    QPointer<DocumentPreviewViewController> self = this;
    // The open runs on the global queue; its result, possibly null, is handed back on the main
    // queue.
    DispatchQueue::global().async([self, url] {
        std::shared_ptr<PDFDocument> document = openShownDocument(url);
        DispatchQueue::main().async([self, document] {
            if (!self) return;
            self->opening_ = false;
            // A document shown meanwhile (opened again after an edit) is the newer one.
            if (self->pdfView && !self->pdfView->document()) self->pdfView->setDocument(document);
            // Emitted whether or not the document was used, including when it failed to open.
            Q_EMIT self->documentOpened();
        });
    });
}

void DocumentPreviewViewController::reloadDocument(const QUrl& url) {
    CustomPDFView* shown = findPDFView(view(), kPDFViewIdentifier);
    // Nothing happens when the page view cannot be found.
    if (!shown) return;
    shown->setDocument(openShownDocument(url));
    // The home list shows the marks too.
    LocalFileManager().generateThumbnail(url);
}

void DocumentPreviewViewController::showWriteFailure(const QString& reason) {
    // The title is the app's display name, and withDetail adds the reason to the fixed sentence.
    showAlert(this, applicationDisplayName(),
              withDetail(NSLocalizedString(QStringLiteral("The change could not be saved in the document. It is "
                                                          "shown as it is stored.")),
                         reason),
              NSLocalizedString(QStringLiteral("OK")));
}
