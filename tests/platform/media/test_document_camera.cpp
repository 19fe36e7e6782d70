/*
 * Tests assembleScanImage, which turns raw scanner frames into a QImage, and the scanner-backed
 * document camera. The camera tests use the virtual scanners from the SANE test configuration.
 * They cover listing scanners and scanning and saving pages through the controller. They also
 * cover how the page size relates to resolution, cancelling during a scan, and a device that
 * cannot be opened. A custom main runs both test classes in one QApplication.
 */
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtEndian>

#include "platform/foundation/Dispatch.h"
#include "platform/media/SaneScanner.h"
#include "platform/media/ScanImageAssembler.h"
#include "platform/media/VNDocumentCameraViewController.h"
#include "platform/pdf/PDFPage.h"
#include "platform/ui/PresentingScreen.h"
#include "platform/ui/UIView.h"
#include "support/TestMain.h"

// Registers ScanFrame with Qt's meta-type system, so QList<ScanFrame> can serve as a data column.
Q_DECLARE_METATYPE(ScanFrame)

namespace {

using Format = ScanFrame::Format;

// When bytesPerLine is 0, it defaults to the line's bits rounded up to whole bytes. Three 1-bit
// grey pixels need (3 + 7) / 8 = 1 byte, and one 16-bit RGB pixel needs (48 + 7) / 8 = 6 bytes.
ScanFrame frame(Format format, int pixels, int lines, int depth, QByteArray data, int bytesPerLine = 0) {
    const int samples = format == Format::rgb ? 3 : 1;
    return ScanFrame{format, bytesPerLine ? bytesPerLine : (pixels * samples * depth + 7) / 8,
                     pixels, lines,
                     depth,  std::move(data)};
}

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray data;
    for (int value : values) data.append(char(value));
    return data;
}

// Appends each value in host byte order, which is how 16-bit samples arrive in a frame.
QByteArray nativeWords(std::initializer_list<quint16> values) {
    QByteArray data;
    for (quint16 value : values) data.append(reinterpret_cast<const char*>(&value), sizeof value);
    return data;
}

// Stores each delegate callback's result so tests can check it afterwards. On finish it also calls
// the base implementation with the same arguments.
class RecordingCameraDelegate : public VNDocumentCameraViewControllerDelegate {
public:
    void documentCameraViewControllerDidFinishWithScan(VNDocumentCameraViewController* controller,
                                                       const VNDocumentCameraScan& result) override {
        scan = result;
        finished = true;
        VNDocumentCameraViewControllerDelegate::documentCameraViewControllerDidFinishWithScan(controller, result);
    }
    void documentCameraViewControllerDidFailWithError(VNDocumentCameraViewController*, const QString& reason) override {
        error = reason;
    }
    void documentCameraViewControllerDidCancel(VNDocumentCameraViewController*) override { cancelled = true; }

    VNDocumentCameraScan scan;
    bool finished = false;
    bool cancelled = false;
    QString error;
};

}  // namespace

class TestScanImage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void framesBecomePictures_data() {
        QTest::addColumn<QList<ScanFrame>>("frames");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<QRgb>>("firstLine");

        // Depth 1: 1 is black, leftmost pixel in the top bit; padding bits ignored.
        QTest::newRow("line art") << QList<ScanFrame>{frame(Format::gray, 3, 1, 1, bytes({0b10100000}))} << QSize(3, 1)
                                  << QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(0, 0, 0)};
        // Lines padded beyond their pixels.
        QTest::newRow("grey 8, padded") << QList<ScanFrame>{frame(Format::gray, 2, 2, 8,
                                                                  bytes({10, 200, 99, 30, 40, 99}), 3)}
                                        << QSize(2, 2) << QList<QRgb>{qRgb(10, 10, 10), qRgb(200, 200, 200)};
        // Only the high byte of a 16-bit sample is kept: 0x1234 becomes 0x12.
        QTest::newRow("grey 16") << QList<ScanFrame>{frame(Format::gray, 2, 1, 16, nativeWords({0x1234, 0xff00}))}
                                 << QSize(2, 1) << QList<QRgb>{qRgb(0x12, 0x12, 0x12), qRgb(0xff, 0xff, 0xff)};
        QTest::newRow("rgb 8") << QList<ScanFrame>{frame(Format::rgb, 2, 1, 8, bytes({255, 0, 0, 0, 0, 255}))}
                               << QSize(2, 1) << QList<QRgb>{qRgb(255, 0, 0), qRgb(0, 0, 255)};
        // 0xff00, 0x8000 and 0x0100 keep their high bytes 255, 128 and 1.
        QTest::newRow("rgb 16") << QList<ScanFrame>{frame(Format::rgb, 1, 1, 16, nativeWords({0xff00, 0x8000, 0x0100}))}
                                << QSize(1, 1) << QList<QRgb>{qRgb(255, 128, 1)};
        // Three-pass, channels in any order.
        QTest::newRow("three pass") << QList<ScanFrame>{frame(Format::blue, 2, 1, 8, bytes({3, 6})),
                                                        frame(Format::red, 2, 1, 8, bytes({1, 4})),
                                                        frame(Format::green, 2, 1, 8, bytes({2, 5}))}
                                    << QSize(2, 1) << QList<QRgb>{qRgb(1, 2, 3), qRgb(4, 5, 6)};
        // A hand scanner does not know its height: the delivered lines count; a partial line does not.
        QTest::newRow("unknown height") << QList<ScanFrame>{frame(Format::gray, 2, -1, 8, bytes({1, 2, 3, 4, 5}))}
                                        << QSize(2, 2) << QList<QRgb>{qRgb(1, 1, 1), qRgb(2, 2, 2)};
    }

    void framesBecomePictures() {
        QFETCH(QList<ScanFrame>, frames);
        QFETCH(QSize, size);
        QFETCH(QList<QRgb>, firstLine);
        const QImage image = assembleScanImage(frames);
        QCOMPARE(image.size(), size);
        for (int x = 0; x < firstLine.size(); ++x) QCOMPARE(image.pixel(x, 0), firstLine[x]);
    }

    void brokenFramesGiveNoPicture_data() {
        QTest::addColumn<QList<ScanFrame>>("frames");
        QTest::newRow("none") << QList<ScanFrame>{};
        QTest::newRow("no data") << QList<ScanFrame>{frame(Format::gray, 2, 2, 8, {})};
        // A depth of 4 bits is not supported.
        QTest::newRow("depth 4") << QList<ScanFrame>{frame(Format::gray, 2, 1, 4, bytes({1}))};
        // The line holds 3 bytes, but two 8-bit RGB pixels need 6.
        QTest::newRow("line too short") << QList<ScanFrame>{frame(Format::rgb, 2, 1, 8, bytes({1, 2, 3}), 3)};
        // Three-pass frames need each of red, green and blue exactly once.
        QTest::newRow("channel missing") << QList<ScanFrame>{frame(Format::red, 1, 1, 8, bytes({1})),
                                                             frame(Format::green, 1, 1, 8, bytes({1}))};
        QTest::newRow("channel twice") << QList<ScanFrame>{frame(Format::red, 1, 1, 8, bytes({1})),
                                                           frame(Format::red, 1, 1, 8, bytes({1})),
                                                           frame(Format::blue, 1, 1, 8, bytes({1}))};
    }

    void brokenFramesGiveNoPicture() {
        QFETCH(QList<ScanFrame>, frames);
        QVERIFY(assembleScanImage(frames).isNull());
    }
};

class TestDocumentCamera : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // SANE reads its configuration once, at its first use: the virtual scanners only.
        qputenv("SANE_CONFIG_DIR", TEST_DATA_DIR "/sane");
        View::setAnimationsEnabled(false);
    }

    void listsTheScanners() {
        QList<ScannerDevice> devices;
        bool answered = false;
        SaneScanner::fetchDevices([&](const QList<ScannerDevice>& found, const QString& error) {
            QVERIFY(error.isEmpty());
            // The device list arrives through a callback on the main thread, so QTRY_VERIFY spins
            // the event loop until the callback has run.
            QVERIFY(DispatchQueue::isMainThread());
            devices = found;
            answered = true;
        });
        QTRY_VERIFY(answered);
        QCOMPARE(devices.size(), 2);
        QCOMPARE(devices[0].name, QStringLiteral("test:0"));
        QVERIFY(!devices[0].displayName().isEmpty());
    }

    void scansPagesOneByOneAndSavesThem() {
        PresentingScreen screen;
        RecordingCameraDelegate delegate;
        // The presenting controller takes the camera. The QPointer only watches for its deletion
        // after saving.
        auto* camera = new VNDocumentCameraViewController;
        camera->setDelegate(&delegate);
        screen.controller.presentViewController(camera, true);
        QPointer<VNDocumentCameraViewController> alive(camera);

        // It finds two scanners by itself and offers the choice.
        QTRY_COMPARE(camera->devices().size(), 2);
        auto* chooser = camera->view()->findChild<QComboBox*>("scannerChooser");
        QVERIFY(!View::isHidden(chooser));
        QCOMPARE(chooser->count(), 2);
        camera->selectDeviceAtIndex(1);
        QCOMPARE(camera->selectedDeviceIndex(), 1);

        auto* save = camera->view()->findChild<QPushButton*>("saveButton");
        // Save stays disabled until at least one page has been scanned.
        QVERIFY(!save->isEnabled());
        QTest::mouseClick(camera->view()->findChild<QPushButton*>("scanButton"), Qt::LeftButton);
        QVERIFY(camera->isScanning());
        QTRY_COMPARE(camera->pageCount(), 1);
        // The second page is started directly with scan(), not through the button, and only once
        // the first scan has finished.
        camera->scan();
        QTRY_COMPARE(camera->pageCount(), 2);
        QVERIFY(save->isEnabled());
        QCOMPARE(save->text(), QStringLiteral("Save (2)"));

        save->click();
        QVERIFY(delegate.finished);
        QCOMPARE(delegate.scan.pageCount(), 2);
        // 80 x 100 mm at 150 dpi.
        const QImage page = delegate.scan.imageOfPageAtIndex(1);
        // 80 mm at 150 dpi is 472.4 pixels and 100 mm is 590.6, so one pixel of rounding is
        // allowed each way.
        QVERIFY(qAbs(page.width() - 472) <= 1 && qAbs(page.height() - 590) <= 1);
        // Page indices start at 0, so index 2 lies past the two pages and gives a null image.
        QVERIFY(delegate.scan.imageOfPageAtIndex(2).isNull());
        QTRY_VERIFY(!alive);
        QVERIFY(!screen.controller.presentedViewController());
    }

    // The virtual page is 80 x 100 mm: at any resolution its picture makes a page of that size,
    // pixels * 72 / dpi points each way.
    void scannedPagesKeepThePapersSize_data() {
        QTest::addColumn<int>("dpi");
        QTest::newRow("75 dpi") << 75;
        QTest::newRow("150 dpi") << 150;
    }
    void scannedPagesKeepThePapersSize() {
        QFETCH(int, dpi);
        ScannerSession session(QStringLiteral("test:0"), dpi);
        QImage page;
        session.scanPage([&](const QImage& scanned, const QString& error) {
            QVERIFY2(!scanned.isNull(), qPrintable(error));
            page = scanned;
        });
        QTRY_VERIFY(!page.isNull());
        // The device pixel ratio of dpi / 72 lets PDFPage::fromImage size the page in points.
        QCOMPARE(page.devicePixelRatio(), dpi / 72.0);
        QVERIFY(qAbs(page.width() - 80 / 25.4 * dpi) <= 1);
        const QRectF bounds = PDFPage::fromImage(page)->boundsForBox(PDFDisplayBox::mediaBox);
        QCOMPARE(bounds.width(), page.width() * 72.0 / dpi);
        QCOMPARE(bounds.height(), page.height() * 72.0 / dpi);
        const qreal millimetre = 72 / 25.4;
        // At 75 dpi one pixel is 0.96 points, so the allowance covers the rounding of the pixel
        // count plus a small margin.
        QVERIFY(qAbs(bounds.width() - 80 * millimetre) < 72.0 / dpi + 0.01);
        QVERIFY(qAbs(bounds.height() - 100 * millimetre) < 72.0 / dpi + 0.01);
    }

    void cancelWhileScanningDropsThePage() {
        PresentingScreen screen;
        RecordingCameraDelegate delegate;
        auto* camera = new VNDocumentCameraViewController;
        camera->setDelegate(&delegate);
        // With a single device set by hand, the scanner chooser stays hidden.
        camera->setDevices({ScannerDevice{QStringLiteral("test:0"), {}, {}, {}}});
        screen.controller.presentViewController(camera, true);
        QVERIFY(View::isHidden(camera->view()->findChild<QComboBox*>("scannerChooser")));
        camera->scan();
        camera->cancel();
        QVERIFY(delegate.cancelled);
        // The scan that was running never reaches the camera; saving is over.
        QTest::qWait(300);
        QCOMPARE(camera->pageCount(), 0);
        camera->save();
        QVERIFY(!delegate.finished);
    }

    void aScannerThatCannotOpenIsShownAndMayBeRetried() {
        RecordingCameraDelegate delegate;
        VNDocumentCameraViewController camera;
        camera.setDelegate(&delegate);
        camera.setDevices({ScannerDevice{QStringLiteral("test:nosuch"), {}, {}, {}}});
        // The camera is never presented here. Calling view() builds its widgets, so the scan
        // button can be found afterwards.
        camera.view();
        camera.scan();
        QTRY_VERIFY(!camera.isScanning());
        QCOMPARE(camera.pageCount(), 0);
        QVERIFY(camera.statusText().startsWith(QStringLiteral("The page could not be scanned: ")));
        QVERIFY(camera.view()->findChild<QPushButton*>("scanButton")->isEnabled());
        // A device that cannot be opened only sets the status text and enables the scan button
        // again for a retry. It does not report a delegate error.
        QVERIFY(delegate.error.isEmpty());
    }
};

int main(int argc, char** argv) {
    // User folders are isolated before QApplication exists, so nothing in the tests touches the
    // real user's folders.
    TestSupport::isolateUserFolders();
    QApplication app(argc, argv);
    TestScanImage image;
    TestDocumentCamera camera;
    // Both test objects always run. The bitwise OR of their results is non-zero if either one has
    // a failure.
    return QTest::qExec(&image, argc, argv) | QTest::qExec(&camera, argc, argv);
}

#include "test_document_camera.moc"
