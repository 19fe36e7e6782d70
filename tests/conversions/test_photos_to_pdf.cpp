/*
 * Drives the Photos To PDF tool end to end: writePhotos fills the photo library folder with small
 * JPEGs of known widths, a test taps the tile, presentedPicker waits for the multi-photo picker,
 * and picks are made by index before done or cancel. The produced PDF is checked page by page
 * through pageWidths, along with the toast, review requests, the selected tab, the progress
 * overlay and the captured console lines. init empties the library folder and the produced
 * documents and resets photo authorization to notDetermined, so every test starts from the same
 * state. The data-driven case removes or overwrites picked files between selection and done, so
 * the fetch at done finds no picture.
 */
#include <QDir>
#include <QFile>

#include "ConversionsFixture.h"
#include "ProducedDocuments.h"
#include "documents/LocalFileManager.h"
#include "platform/foundation/URL.h"
#include "platform/media/MultiPhotoPickerController.h"
#include "platform/media/PhotoAccessSettings.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFFixtures.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/SKStoreReviewController.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIApplication.h"
#include "support/ConsoleCapture.h"
#include "support/ImageFixtures.h"
#include "support/PageWidths.h"
#include "support/TestMain.h"
#include "support/ToastTexts.h"

namespace {

// QStringList::contains matches whole entries, so a toast counts as success only if it carries
// exactly this text.
const QString kConverted = QStringLiteral("Converted To PDF successfully.");

// Photos of distinct widths, newest first in the library: photo i is i days old.
QStringList writePhotos(const QList<int>& widths) {
    QStringList paths;
    QDir().mkpath(PHPhotoLibrary::libraryPath());
    for (int i = 0; i < widths.size(); ++i) {
        const QString path = QDir(PHPhotoLibrary::libraryPath()).filePath(QStringLiteral("photo%1.jpg").arg(i));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        // Each JPEG is widths[i] pixels wide and 20 high, so the widths read back from the PDF's
        // pages show which photo became each page.
        file.write(PDFFixtures::encoded(PDFFixtures::quadrants(widths[i], 20), "JPEG"));
        file.flush();
        // The file is flushed first, so buffered data written when it closes cannot reset the
        // modification time set here.
        file.setFileTime(QDateTime::currentDateTime().addDays(-i), QFileDevice::FileModificationTime);
        paths << path;
    }
    return paths;
}

// Polls the grid's presented controller with QTest::qWaitFor, which waits five seconds by default,
// and returns the picker once one is shown or null on timeout.
MultiPhotoPickerController* presentedPicker(const ToolsTab& tools) {
    MultiPhotoPickerController* picker = nullptr;
    const bool shown = QTest::qWaitFor([&] {
        picker = qobject_cast<MultiPhotoPickerController*>(tools.grid->presentedViewController());
        return picker != nullptr;
    });
    return shown ? picker : nullptr;
}

}  // namespace

class PhotosToPDFTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Animations stay off for the whole run, so the presentations and dismissals the tests wait
    // for are not slowed by them.
    void initTestCase() { View::setAnimationsEnabled(false); }

    void init() {
        QDir(PHPhotoLibrary::libraryPath()).removeRecursively();
        ProducedDocuments::clear();
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::notDetermined);
    }

    void picksBecomePagesInPickOrder() {
        const QStringList photos = writePhotos({30, 40, 50});
        ToolsTab tools;
        ConsoleCapture console;
        const auto reviews = SKStoreReviewController::requests().size();
        // Tile 1 of section 0 is Photos To PDF, as test_tools_grid lists the grid.
        QVERIFY(tools.tap(0, 1));
        MultiPhotoPickerController* picker = presentedPicker(tools);
        QVERIFY(picker);
        // The picker allows up to 50 selections.
        QCOMPARE(picker->maxSelection(), 50);
        // Assets are listed newest first, so index i is photo i. Picking 2, 0, 1 picks widths 50,
        // 30, 40, and the pages must come out in that pick order.
        picker->tapAssetAtIndex(2);
        picker->tapAssetAtIndex(0);
        picker->tapAssetAtIndex(1);
        picker->done();

        QTRY_COMPARE(ProducedDocuments::documents().size(), 1);
        const QString name = ProducedDocuments::documents().first();
        // The name is "PDF " followed by a stamp of digit groups joined by colons, with one blank
        // in it.
        QVERIFY(QRegularExpression(R"(^PDF \d\d:\d\d:\d{4} \d\d:\d\d:\d\d\.pdf$)").match(name).hasMatch());
        QCOMPARE(pageWidths(QDir(ProducedDocuments::appFolder()).filePath(name)), QList<int>({50, 30, 40}));
        QTRY_VERIFY(Toast::visibleTexts().contains(kConverted));
        // A successful photo conversion adds exactly one review request, while the scanner and
        // text tools add none.
        QCOMPARE(SKStoreReviewController::requests().size(), reviews + 1);
        // Success switches the tab bar to index 2, while failures and cancels leave it on 0.
        QCOMPARE(tools.tabs()->selectedIndex(), 2);
        QVERIFY(!ProgressOverlay::isShownOn(tools.grid->view()));

        // The run must log "authorized" even though init left the status notDetermined.
        QVERIFY(console.lines().contains(QStringLiteral("authorized")));
        // Each pick is logged with the file path as localIdentifier and the ISO modification time
        // as creationDate, which is why writePhotos sets that time.
        QVERIFY(console.lines().contains("\"Selected: <PHAsset localIdentifier=" + photos[2] + " creationDate=" +
                                         QFileInfo(photos[2]).lastModified().toString(Qt::ISODate) + ">\""));
        // Only the prefix is checked, because the finishing line lists every selected asset.
        const auto finished = std::find_if(console.lines().cbegin(), console.lines().cend(), [](const QString& line) {
            return line.startsWith("\"Finished with selections: [<PHAsset");
        });
        QVERIFY(finished != console.lines().cend());
    }

    // Photos gone from the library by the time they are fetched, and fakes (a JPEG header that
    // claims far more pixels than its data holds), deliver no picture.
    void photosThatDeliverNoPicture_data() {
        QTest::addColumn<QList<int>>("removed");
        QTest::addColumn<QList<int>>("faked");
        QTest::addColumn<QList<int>>("widths");
        // Each row names the picker indices to delete or fake, and the widths expected on the
        // pages. For example, removing photo 1 of widths 30, 40, 50 leaves pages 30 and 50.
        QTest::newRow("one of three gone") << QList<int>{1} << QList<int>{} << QList<int>{30, 50};
        QTest::newRow("all gone") << QList<int>{0, 1, 2} << QList<int>{} << QList<int>{};
        QTest::newRow("one of three fake") << QList<int>{} << QList<int>{0} << QList<int>{40, 50};
        QTest::newRow("all fake") << QList<int>{} << QList<int>{0, 1, 2} << QList<int>{};
    }
    void photosThatDeliverNoPicture() {
        QFETCH(QList<int>, removed);
        QFETCH(QList<int>, faked);
        QFETCH(QList<int>, widths);
        const QStringList photos = writePhotos({30, 40, 50});
        ToolsTab tools;
        const auto reviews = SKStoreReviewController::requests().size();
        QVERIFY(tools.tap(0, 1));
        MultiPhotoPickerController* picker = presentedPicker(tools);
        // All three photos are picked before the files change, so by the time done fetches them
        // the picker holds assets whose data is gone or fake.
        for (int i = 0; i < 3; ++i) picker->tapAssetAtIndex(i);
        for (int i : removed) QFile::remove(photos[i]);
        for (int i : faked) {
            QFile fake(photos[i]);
            QVERIFY(fake.open(QIODevice::WriteOnly | QIODevice::Truncate));
            fake.write(ImageFixtures::hugeDeclaredJPEG());
        }
        picker->done();

        if (widths.isEmpty()) {
            // Nothing is written, and the user is told so rather than told of a success.
            QTRY_VERIFY(Toast::visibleTexts().contains(QStringLiteral("The pictures could not be read.")));
            QVERIFY(ProducedDocuments::documents().isEmpty());
            // A failed conversion requests no review and leaves the tab on 0.
            QCOMPARE(SKStoreReviewController::requests().size(), reviews);
            QCOMPARE(tools.tabs()->selectedIndex(), 0);
        } else {
            // Every photo that still reads gives a page, and only the unreadable ones are dropped.
            QTRY_COMPARE(ProducedDocuments::documents().size(), 1);
            QCOMPARE(pageWidths(QDir(ProducedDocuments::appFolder()).filePath(ProducedDocuments::documents().first())),
                     widths);
            QTRY_COMPARE(tools.tabs()->selectedIndex(), 2);
        }
    }

    void aFailedWriteIsNoSuccess() {
        writePhotos({30});
        // blockAppFolder must succeed for the save to fail. The test then expects the system
        // reason "Not a directory" in both the toast and the console.
        QVERIFY(ProducedDocuments::blockAppFolder());
        ToolsTab tools;
        ConsoleCapture console;
        QVERIFY(tools.tap(0, 1));
        MultiPhotoPickerController* picker = presentedPicker(tools);
        picker->tapAssetAtIndex(0);
        picker->done();
        // The system's reason is told, not only that the save failed.
        QTRY_VERIFY(aToastReads(QStringLiteral("The PDF could not be saved.\n"), QStringLiteral(": Not a directory.")));
        // No success toast may appear next to the failure.
        QVERIFY(!Toast::visibleTexts().contains(kConverted));
        QCOMPARE(tools.tabs()->selectedIndex(), 0);
        QVERIFY(std::any_of(console.lines().cbegin(), console.lines().cend(), [](const QString& line) {
            // The console text uses a typographic apostrophe, U+2019, so a plain one would not
            // match.
            return line.contains(QStringLiteral("couldn\u2019t be saved: Not a directory."));
        }));
    }

    void cancelWritesNothing() {
        writePhotos({30, 40});
        ToolsTab tools;
        ConsoleCapture console;
        QVERIFY(tools.tap(0, 1));
        MultiPhotoPickerController* picker = presentedPicker(tools);
        // Tapping asset 1 twice selects it and then deselects it, so the cancel logs an empty
        // selection and at least one Deselected line.
        picker->tapAssetAtIndex(1);
        picker->tapAssetAtIndex(1);
        picker->cancel();
        QTRY_VERIFY(!tools.grid->presentedViewController());
        // The short wait gives any write that follows the dismissal time to show before its
        // absence is checked.
        QTest::qWait(100);
        QVERIFY(ProducedDocuments::documents().isEmpty());
        QVERIFY(!Toast::visibleTexts().contains(kConverted));
        QCOMPARE(tools.tabs()->selectedIndex(), 0);
        QVERIFY(console.lines().contains(QStringLiteral("\"Canceled with selections: []\"")));
        QVERIFY(std::any_of(console.lines().cbegin(), console.lines().cend(), [](const QString& line) {
            return line.startsWith(QStringLiteral("\"Deselected: <PHAsset"));
        }));
    }

    void deniedAccessOffersTheSettings() {
        writePhotos({30});
        // With access denied the picker is still presented, and the alert is presented on top of
        // it.
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::denied);
        QList<QUrl> opened;
        // The opener records every URL it is asked to open and reports success by returning true.
        UIApplication::shared().setURLOpener([&](const QUrl& url) {
            opened << url;
            return true;
        });
        ToolsTab tools;
        QVERIFY(tools.tap(0, 1));
        MultiPhotoPickerController* picker = presentedPicker(tools);
        QVERIFY(picker);
        UIAlertController* alert = nullptr;
        QTRY_VERIFY((alert = qobject_cast<UIAlertController*>(picker->presentedViewController())));
        QCOMPARE(alert->title(), QStringLiteral("Allow access to your photos"));
        QVERIFY(alert->message().endsWith(QStringLiteral("Go to your settings and tap \"Photos\".")));
        QVERIFY(alert->tapActionWithTitle(QStringLiteral("Open Settings")));
        // Open Settings must open exactly one URL, the settings one.
        QTRY_COMPARE(opened, QList<QUrl>({QUrl(UIApplicationOpenSettingsURLString())}));

        // "Not Now" only closes the alert; the picker stays.
        tools.grid->showPhotoAccessAlert();
        QTRY_VERIFY((alert = qobject_cast<UIAlertController*>(picker->presentedViewController())));
        QVERIFY(alert->tapActionWithTitle(QStringLiteral("Not Now")));
        QTRY_VERIFY(!picker->presentedViewController());
        QCOMPARE(opened.size(), 1);
        // After Not Now, the picker is still the grid's presented controller.
        QCOMPARE(tools.grid->presentedViewController(), picker);
        // The opener captures the local list by reference, so it is cleared before that list goes
        // out of scope.
        UIApplication::shared().setURLOpener({});
    }
};

TAVRICK_TEST_MAIN(PhotosToPDFTest)
#include "test_photos_to_pdf.moc"
