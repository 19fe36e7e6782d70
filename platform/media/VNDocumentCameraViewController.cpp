/*
 * Runs a document-scanning sheet. It finds scanners through SaneScanner, opens a ScannerSession on
 * the chosen one, scans pages one at a time into a thumbnail strip, and hands every page to the
 * delegate on Save. viewDidLoad starts the scanner lookup unless setDevices has already supplied
 * the devices, and selectDeviceAtIndex creates the session that scan uses. scanning_ stays set for
 * the whole of an asynchronous scan and blocks scanning, saving and switching scanners until
 * pageScanned clears it. answered_ makes a lookup failure, Save or Cancel final. updateControls
 * derives the controls' states from session_, scanning_ and pages_, and runs after each change.
 */
#include "platform/media/VNDocumentCameraViewController.h"

#include <QVBoxLayout>

#include "platform/media/PickerBar.h"
#include "platform/ui/SheetTextButton.h"

namespace {

// Also the icon size of the strip, so each thumbnail fills its cell's height.
constexpr int kThumbnailHeight = 120;

// Scaling to a height keeps the aspect ratio: a 2550×3300 page becomes about 93×120.
QPixmap thumbnailOf(const QImage& page) {
    // The page's pixel ratio is its scan resolution; the thumbnail is drawn pixel for pixel.
    QImage thumbnail = page.scaledToHeight(kThumbnailHeight, Qt::SmoothTransformation);
    thumbnail.setDevicePixelRatio(1);
    return QPixmap::fromImage(thumbnail);
}

}  // namespace

// The delegate's default replies to a finished scan, a failure and a cancel each only dismiss the
// sheet.
void VNDocumentCameraViewControllerDelegate::documentCameraViewControllerDidFinishWithScan(
    VNDocumentCameraViewController* controller, const VNDocumentCameraScan&) {
    controller->dismissViewControllerAnimated(true);
}

void VNDocumentCameraViewControllerDelegate::documentCameraViewControllerDidFailWithError(
    VNDocumentCameraViewController* controller, const QString&) {
    controller->dismissViewControllerAnimated(true);
}

void VNDocumentCameraViewControllerDelegate::documentCameraViewControllerDidCancel(
    VNDocumentCameraViewController* controller) {
    controller->dismissViewControllerAnimated(true);
}

VNDocumentCameraViewController::VNDocumentCameraViewController(QObject* parent) : UIViewController(parent) {
    setModalPresentationStyle(UIModalPresentationStyle::fullScreen);
}

VNDocumentCameraViewController::~VNDocumentCameraViewController() = default;

void VNDocumentCameraViewController::loadView() {
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("documentCamera"));
    root->setAccessibleName(QStringLiteral("Scan Documents"));
    root->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* cancelButton = makeSheetTextButton(QStringLiteral("Cancel"), QStringLiteral("cancelButton"), nullptr);
    saveButton_ = makeSheetTextButton(QStringLiteral("Save"), QStringLiteral("saveButton"), nullptr, true);
    layout->addWidget(makePickerBar(QStringLiteral("Scan Documents"), cancelButton, saveButton_, root));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 4, 16, 28);
    body->setSpacing(12);
    layout->addLayout(body, 1);

    chooser_ = new QComboBox(root);
    chooser_->setObjectName(QStringLiteral("scannerChooser"));
    chooser_->setAccessibleName(QStringLiteral("Scanner"));
    // Shown by showDevices only when there are two or more scanners.
    chooser_->setHidden(true);
    body->addWidget(chooser_);

    strip_ = new QListWidget(root);
    strip_->setObjectName(QStringLiteral("pagesList"));
    strip_->setAccessibleName(QStringLiteral("Scanned pages"));
    strip_->setViewMode(QListView::IconMode);
    strip_->setFlow(QListView::LeftToRight);
    strip_->setIconSize(QSize(kThumbnailHeight, kThumbnailHeight));
    strip_->setMovement(QListView::Static);
    strip_->setResizeMode(QListView::Adjust);
    // The strip is a display of pages, so its items can neither be moved nor selected.
    strip_->setSelectionMode(QAbstractItemView::NoSelection);
    strip_->setFrameShape(QFrame::NoFrame);
    body->addWidget(strip_, 1);

    status_ = new QLabel(root);
    status_->setObjectName(QStringLiteral("statusLabel"));
    status_->setAlignment(Qt::AlignCenter);
    status_->setWordWrap(true);
    QPalette statusPalette = status_->palette();
    statusPalette.setColor(QPalette::WindowText, QColor(60, 60, 67, 153));
    status_->setPalette(statusPalette);
    body->addWidget(status_);

    scanButton_ = new QPushButton(QStringLiteral("Scan"), root);
    scanButton_->setObjectName(QStringLiteral("scanButton"));
    scanButton_->setAccessibleName(QStringLiteral("Scan"));
    scanButton_->setMinimumHeight(50);
    scanButton_->setCursor(Qt::PointingHandCursor);
    QFont scanFont = scanButton_->font();
    scanFont.setPointSizeF(13);
    scanFont.setBold(true);
    scanButton_->setFont(scanFont);
    scanButton_->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; background-color: rgb(0, 122, 255); border: none; border-radius: 10px; }"
        "QPushButton:pressed { background-color: rgb(0, 98, 204); }"
        "QPushButton:disabled { background-color: rgb(160, 200, 245); }"));
    body->addWidget(scanButton_);

    connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    connect(saveButton_, &QPushButton::clicked, this, [this] { save(); });
    connect(scanButton_, &QPushButton::clicked, this, [this] { scan(); });
    // activated fires only on a user's choice, not on the setCurrentIndex call inside
    // selectDeviceAtIndex.
    connect(chooser_, &QComboBox::activated, this, [this](int index) { selectDeviceAtIndex(index); });
    setView(root);
}

void VNDocumentCameraViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    // Devices given through setDevices before the view loaded are shown without a lookup.
    if (devicesKnown_) {
        showDevices();
        return;
    }
    setStatus(QStringLiteral("Looking for scanners\u2026"));
    updateControls();
    // The lookup is asynchronous: the QPointer drops the result if the controller is gone, and the
    // answered_ check drops it after a cancel.
    QPointer<VNDocumentCameraViewController> self(this);
    SaneScanner::fetchDevices([self](const QList<ScannerDevice>& devices, const QString& error) {
        if (!self || self->answered_) return;
        // An empty device list is a final failure, reported with the lookup's error or a default
        // reason.
        if (devices.isEmpty()) {
            self->answered_ = true;
            const QString reason = error.isEmpty() ? QStringLiteral("No scanner found.") : error;
            self->setStatus(reason);
            if (self->delegate_)
                self->delegate_->documentCameraViewControllerDidFailWithError(self, reason);
            else
                self->dismissViewControllerAnimated(true);
            return;
        }
        self->setDevices(devices);
    });
}

void VNDocumentCameraViewController::setDevices(const QList<ScannerDevice>& devices) {
    devices_ = devices;
    devicesKnown_ = true;
    // Reset so that showDevices' selectDeviceAtIndex(0) is not rejected as the scanner already
    // chosen.
    selected_ = -1;
    // Before the view exists there is no chooser to fill; viewDidLoad shows the devices later.
    if (isViewLoaded()) showDevices();
}

void VNDocumentCameraViewController::showDevices() {
    chooser_->clear();
    for (const ScannerDevice& device : std::as_const(devices_)) chooser_->addItem(device.displayName(), device.name);
    chooser_->setHidden(devices_.size() < 2);
    // With no devices, index 0 is rejected, no session is made and Scan stays disabled.
    selectDeviceAtIndex(0);
    if (devices_.isEmpty()) setStatus(QStringLiteral("No scanner found."));
}

void VNDocumentCameraViewController::selectDeviceAtIndex(int index) {
    // Switching during a scan is refused, and choosing the current scanner again keeps its
    // session.
    if (index < 0 || index >= devices_.size() || scanning_ || index == selected_) return;
    selected_ = index;
    // Assigning the new session destroys the previous scanner's session.
    session_ = std::make_unique<ScannerSession>(devices_[index].name);
    if (chooser_) chooser_->setCurrentIndex(index);
    setStatus(QStringLiteral("Place a page on %1 and press Scan.").arg(devices_[index].displayName()));
    updateControls();
}

void VNDocumentCameraViewController::scan() {
    if (!session_ || scanning_ || answered_) return;
    scanning_ = true;
    // Example: with two pages already scanned, this reads "Scanning page 3…".
    setStatus(QStringLiteral("Scanning page %1\u2026").arg(pages_.size() + 1));
    updateControls();
    QPointer<VNDocumentCameraViewController> self(this);
    session_->scanPage([self](const QImage& page, const QString& error) {
        // A page arriving after the controller is destroyed is dropped.
        if (self) self->pageScanned(page, error);
    });
}

void VNDocumentCameraViewController::pageScanned(const QImage& page, const QString& error) {
    // Cleared on success and failure alike, so Scan becomes available again either way.
    scanning_ = false;
    if (page.isNull()) {
        setStatus(QStringLiteral("The page could not be scanned: %1").arg(error));
    } else {
        pages_.append(page);
        // Each item is labelled with its 1-based page number and belongs to the strip.
        auto* item = new QListWidgetItem(QIcon(thumbnailOf(page)), QString::number(pages_.size()), strip_);
        item->setData(Qt::AccessibleTextRole, QStringLiteral("Page %1").arg(pages_.size()));
        strip_->scrollToItem(item);
        // Example: one page gives "1 page scanned…", three give "3 pages scanned…".
        setStatus(
            QStringLiteral("%1 scanned. Press Scan for the next page or Save.")
                .arg(pages_.size() == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(pages_.size())));
    }
    updateControls();
}

void VNDocumentCameraViewController::save() {
    // Save needs at least one page and no scan in progress.
    if (pages_.isEmpty() || scanning_ || answered_) return;
    answered_ = true;
    const VNDocumentCameraScan result(pages_);
    if (delegate_)
        delegate_->documentCameraViewControllerDidFinishWithScan(this, result);
    else
        dismissViewControllerAnimated(true);
}

void VNDocumentCameraViewController::cancel() {
    if (answered_) return;
    answered_ = true;
    // Cancelling drops the scanner session before the delegate is told.
    session_.reset();
    if (delegate_)
        delegate_->documentCameraViewControllerDidCancel(this);
    else
        dismissViewControllerAnimated(true);
}

QString VNDocumentCameraViewController::statusText() const {
    return status_ ? status_->text() : QString();
}

void VNDocumentCameraViewController::setStatus(const QString& text) {
    if (!status_) return;
    status_->setText(text);
    // The label's accessible name follows its text, so assistive tools read the current status.
    status_->setAccessibleName(text);
}

void VNDocumentCameraViewController::updateControls() {
    // The controls are all made in loadView, so this check also covers calls made before the view
    // exists.
    if (!scanButton_) return;
    scanButton_->setEnabled(session_ && !scanning_);
    chooser_->setEnabled(!scanning_);
    saveButton_->setEnabled(!pages_.isEmpty() && !scanning_);
    saveButton_->setText(pages_.isEmpty() ? QStringLiteral("Save") : QStringLiteral("Save (%1)").arg(pages_.size()));
}

bool VNDocumentCameraViewController::accessibilityPerformEscape() {
    cancel();
    return true;
}
