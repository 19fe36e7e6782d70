#pragma once

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <memory>

#include "platform/media/SaneScanner.h"
#include "platform/ui/UIViewController.h"

class VNDocumentCameraViewController;

// The pages of a finished scan, in scan order.
class VNDocumentCameraScan {
public:
    explicit VNDocumentCameraScan(QList<QImage> pages = {}) : pages_(std::move(pages)) {}
    int pageCount() const { return int(pages_.size()); }
    // Null out of range.
    QImage imageOfPageAtIndex(int index) const {
        return index >= 0 && index < pages_.size() ? pages_[index] : QImage();
    }

private:
    QList<QImage> pages_;
};

// Told on the main thread. The camera never closes itself: the delegate dismisses it. The
// defaults only dismiss it.
class VNDocumentCameraViewControllerDelegate {
public:
    virtual ~VNDocumentCameraViewControllerDelegate() = default;
    // "Save" with at least one page.
    virtual void documentCameraViewControllerDidFinishWithScan(VNDocumentCameraViewController* controller,
                                                               const VNDocumentCameraScan& scan);
    // The camera cannot work: SANE does not start, or there is no scanner.
    virtual void documentCameraViewControllerDidFailWithError(VNDocumentCameraViewController* controller,
                                                              const QString& error);
    // "Cancel".
    virtual void documentCameraViewControllerDidCancel(VNDocumentCameraViewController* controller);
};

// The document camera over SANE: a chooser when there are several scanners, "Scan" scans one
// page per press (off the main thread), the scanned pages as a strip, "Save" finishes with the
// pages, "Cancel" gives up. A failed page scan is shown and may be tried again.
//
// Tests: scan(), save(), cancel() are the buttons; selectDeviceAtIndex() the chooser.
class VNDocumentCameraViewController : public UIViewController {
    Q_OBJECT

public:
    explicit VNDocumentCameraViewController(QObject* parent = nullptr);
    ~VNDocumentCameraViewController() override;

    VNDocumentCameraViewControllerDelegate* delegate() const { return delegate_; }
    // Not owned.
    void setDelegate(VNDocumentCameraViewControllerDelegate* delegate) { delegate_ = delegate; }

    // Scanners known already (the opener looked for them); without them the camera looks for
    // scanners itself when its view loads.
    void setDevices(const QList<ScannerDevice>& devices);
    const QList<ScannerDevice>& devices() const { return devices_; }
    int selectedDeviceIndex() const { return selected_; }
    void selectDeviceAtIndex(int index);

    bool isScanning() const { return scanning_; }
    int pageCount() const { return int(pages_.size()); }
    QString statusText() const;

    void scan();
    void save();
    void cancel();
    // Escape, Alt+Left and the mouse's back button act as Cancel.
    bool accessibilityPerformEscape() override;

    void viewDidLoad() override;

protected:
    void loadView() override;

private:
    void pageScanned(const QImage& page, const QString& error);
    void showDevices();
    void updateControls();
    void setStatus(const QString& text);

    VNDocumentCameraViewControllerDelegate* delegate_ = nullptr;
    QList<ScannerDevice> devices_;
    bool devicesKnown_ = false;
    int selected_ = -1;
    std::unique_ptr<ScannerSession> session_;
    QList<QImage> pages_;
    bool scanning_ = false;
    bool answered_ = false;

    QPointer<QComboBox> chooser_;
    QPointer<QLabel> status_;
    QPointer<QListWidget> strip_;
    QPointer<QPushButton> scanButton_;
    QPointer<QPushButton> saveButton_;
};
