/*
 * Drives the Scanner tool against SANE's virtual scanners: openCamera taps the tile and waits for
 * the document camera, scanPages scans pages one at a time, and save or cancel ends the session.
 * Tests then check the produced PDF's page count and page size, the toast, the selected tab and
 * review requests. A blocked app folder turns save into a reported failure. init clears the
 * produced documents before every test.
 */
#include <QDir>
#include <QFile>

#include "ConversionsFixture.h"
#include "ProducedDocuments.h"
#include "documents/LocalFileManager.h"
#include "platform/foundation/URL.h"
#include "platform/media/VNDocumentCameraViewController.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/SKStoreReviewController.h"
#include "platform/ui/Toast.h"
#include "support/ConsoleCapture.h"
#include "support/TestMain.h"
#include "support/ToastTexts.h"

namespace {

// Toast texts are matched whole, and this tool's success text is shorter than the photo tool's.
const QString kConverted = QStringLiteral("Converted To PDF");

// Taps "Scanner" and waits for the camera, with its scanners found. The progress overlay covers
// the grid while the scanners are looked for.
VNDocumentCameraViewController* openCamera(const ToolsTab& tools) {
    // The overlay is checked right after the tap, so null here means either the tap failed or no
    // search was shown.
    if (!tools.tap(0, 2) || !ProgressOverlay::isShownOn(tools.grid->view())) return nullptr;
    VNDocumentCameraViewController* camera = nullptr;
    const bool shown = QTest::qWaitFor([&] {
        camera = qobject_cast<VNDocumentCameraViewController*>(tools.grid->presentedViewController());
        return camera != nullptr;
    });
    // The result is null unless the camera appeared within qWaitFor's default timeout, lists at
    // least one device and no longer has the overlay over the grid.
    return shown && !camera->devices().isEmpty() && !ProgressOverlay::isShownOn(tools.grid->view()) ? camera : nullptr;
}

bool scanPages(VNDocumentCameraViewController* camera, int pages) {
    for (int page = 1; page <= pages; ++page) {
        camera->scan();
        // Each scan must raise the count to exactly page before the next one starts, and a timeout
        // stops the loop and returns false.
        if (!QTest::qWaitFor([&] { return camera->pageCount() == page; })) return false;
    }
    return true;
}

}  // namespace

class ScannerToPDFTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // The virtual scanners of SANE only.
        qputenv("SANE_CONFIG_DIR", TEST_DATA_DIR "/sane");
        View::setAnimationsEnabled(false);
    }

    void init() { ProducedDocuments::clear(); }

    void scannedPagesBecomeOneDocument() {
        ToolsTab tools;
        const auto reviews = SKStoreReviewController::requests().size();
        VNDocumentCameraViewController* camera = openCamera(tools);
        QVERIFY(camera);
        // The virtual configuration gives exactly two devices.
        QCOMPARE(camera->devices().size(), 2);
        QVERIFY(scanPages(camera, 4));
        camera->save();

        QTRY_VERIFY(!tools.grid->presentedViewController());
        QTRY_VERIFY(Toast::visibleTexts().contains(kConverted));
        QCOMPARE(tools.tabs()->selectedIndex(), 2);
        // Unlike the photo tool, a scanner conversion requests no review.
        QCOMPARE(SKStoreReviewController::requests().size(), reviews);
        const QStringList documents = ProducedDocuments::documents();
        QCOMPARE(documents.size(), 1);
        QVERIFY(QRegularExpression(R"(^PDF \d\d:\d\d:\d{4} \d\d:\d\d:\d\d\.pdf$)").match(documents.first()).hasMatch());
        const auto document = PDFDocument::fromPath(QDir(ProducedDocuments::appFolder()).filePath(documents.first()));
        QCOMPARE(document->pageCount(), 4);
        // Scanned at 150 dpi, each page has the paper's size: 80 x 100 mm.
        const QSizeF size = document->pageAtIndex(3)->boundsForBox(PDFDisplayBox::mediaBox).size();
        // 80 mm is 80 × 72 / 25.4 ≈ 226.77 points and 100 mm is ≈ 283.46 points. The half-point
        // slack still admits a page of 472 pixels at 150 dpi, which is 226.56 points.
        QVERIFY2(qAbs(size.width() - 80 * 72 / 25.4) < 0.5 && qAbs(size.height() - 100 * 72 / 25.4) < 0.5,
                 qPrintable(QStringLiteral("%1 x %2 points").arg(size.width()).arg(size.height())));
    }

    void cancelWritesNothing() {
        ToolsTab tools;
        VNDocumentCameraViewController* camera = openCamera(tools);
        QVERIFY(camera);
        QVERIFY(scanPages(camera, 1));
        camera->cancel();
        QTRY_VERIFY(!tools.grid->presentedViewController());
        // The wait gives a late write time to show before its absence is checked.
        QTest::qWait(100);
        QVERIFY(ProducedDocuments::documents().isEmpty());
        QVERIFY(!Toast::visibleTexts().contains(kConverted));
        QCOMPARE(tools.tabs()->selectedIndex(), 0);
    }

    void aFailedWriteClosesTheCameraAndSaysSo() {
        QVERIFY(ProducedDocuments::blockAppFolder());
        ToolsTab tools;
        ConsoleCapture console;
        VNDocumentCameraViewController* camera = openCamera(tools);
        QVERIFY(camera);
        QVERIFY(scanPages(camera, 1));
        camera->save();
        // The camera is dismissed even though the save failed, and this is checked before the
        // toast.
        QTRY_VERIFY(!tools.grid->presentedViewController());
        QTRY_VERIFY(aToastReads(QStringLiteral("The PDF could not be saved.\n"), QStringLiteral(": Not a directory.")));
        QVERIFY(!Toast::visibleTexts().contains(kConverted));
        // A failed save leaves the tab on 0.
        QCOMPARE(tools.tabs()->selectedIndex(), 0);
        QVERIFY(std::any_of(console.lines().cbegin(), console.lines().cend(), [](const QString& line) {
            return line.contains(QStringLiteral("couldn\u2019t be saved"));
        }));
    }
};

TAVRICK_TEST_MAIN(ScannerToPDFTest)
#include "test_scanner_to_pdf.moc"
