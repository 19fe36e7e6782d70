#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

// A scanner as SANE names it.
struct ScannerDevice {
    // SANE's device name ("test:0", "genesys:libusb:001:004"), used to open it.
    QString name;
    QString vendor;
    QString model;
    QString type;

    // "Vendor Model", or the device name when the scanner gives neither.
    QString displayName() const;
};

// The scanners of this machine over SANE. SANE backends are not made for concurrent calls and
// may take seconds (USB and network probing), so every SANE call runs on one scanner thread of
// its own, never on the main thread; answers come back on the main queue. SANE reads its
// configuration (SANE_CONFIG_DIR) when first used.
class SaneScanner {
public:
    // The attached scanners, or an error text when SANE cannot be started.
    using DevicesHandler = std::function<void(const QList<ScannerDevice>& devices, const QString& error)>;
    static void fetchDevices(DevicesHandler handler);
};

// One scanner, opened on the first scan and closed when the session is destroyed.
class ScannerSession {
public:
    // Documents read well at 150 dpi.
    static constexpr int documentResolution = 150;

    // Scans at preferredResolution, or the closest the scanner offers (a scanner without a
    // resolution setting keeps its own).
    explicit ScannerSession(QString deviceName, int preferredResolution = documentResolution);
    // Stops a running scan and closes the scanner (on the scanner thread); a pending handler is
    // not called any more.
    ~ScannerSession();
    ScannerSession(const ScannerSession&) = delete;
    ScannerSession& operator=(const ScannerSession&) = delete;

    const QString& deviceName() const { return deviceName_; }

    // Scans one page; the handler gets the picture, or a null picture and the reason, on the
    // main queue. The picture's device pixel ratio is the scan's dots per inch over 72, so its
    // size in points is the paper's (1 when the scanner does not say). Scans asked for while one
    // runs wait their turn.
    using PageHandler = std::function<void(const QImage& page, const QString& error)>;
    void scanPage(PageHandler handler);

    struct State;

private:
    QString deviceName_;
    std::shared_ptr<State> state_;
};
