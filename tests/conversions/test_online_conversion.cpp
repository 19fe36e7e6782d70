/*
 * Drives the app's conversion screen for Office and text files against a local HTTP server. init
 * launches a fresh app, finds ConvertionsVC on the first tab and points its convertionApiUrl at
 * the server; serveConversion then gives the upload path one reply and every other path, the
 * download included, another. Each test picks a file through the document picker and checks what
 * follows: the alert, progress overlay, toast, selected tab, requests the server received, console
 * lines, and the PDFs stored in the app folder. cleanup drops the app and the server and clears
 * the Info values that some tests lower.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/foundation/Bundle.h"

#include "../app/AppFixture.h"
#include "ProducedDocuments.h"
#include "app/TabBarVC.h"
#include "conversions/ConvertionsVC.h"
#include "conversions/OfficeDocumentTypes.h"
#include "documents/FileNaming.h"
#include "documents/LocalFileManager.h"
#include "documents/PickedFileCopy.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/URL.h"
#include "platform/net/Reachability.h"
#include "platform/pdf/PDFFixtures.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/SKStoreReviewController.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIView.h"
#include "support/ConsoleCapture.h"
#include "support/LocalHTTPServer.h"
#include "support/TestMain.h"

using TestSupport::HTTPReply;
using TestSupport::HTTPRequest;
using TestSupport::LocalHTTPServer;

// Registers HTTPReply as a metatype so it can be used as a QTest data column.
Q_DECLARE_METATYPE(TestSupport::HTTPReply)

namespace {

// A minimal one-page PDF with a 200 x 200 media box; a successful conversion stores exactly these
// bytes.
const QByteArray kConvertedPDF =
    PDFFixtures::rawPDF({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>"});
const QString kSuccessToast = QStringLiteral("Converted To PDF successfully.");

// cleanPath normalises the root folder path, so callers can append "/" and a file name.
QString appFolder() {
    return QDir::cleanPath(urlPath(LocalFileManager().rootFolderURL()));
}

QStringList documentsInAppFolder() {
    // Only .pdf files are listed, sorted by name, so first() names the same file on every call
    // while the folder is unchanged.
    return QDir(appFolder()).entryList({"*.pdf"}, QDir::Files, QDir::Name);
}

// A JSON reply in the shape of a successful conversion, with status true and data.url set to the
// given address. The address is inserted as it stands, which lets rows pass local, relative or
// bare addresses.
QByteArray conversionReply(const QString& url) {
    return QStringLiteral("{\"status\":true,\"error\":null,\"message\":\"done\",\"data\":{\"url\":\"%1\"}}")
        .arg(url)
        .toUtf8();
}

}  // namespace

class OnlineConversionTest : public QObject {
    Q_OBJECT

    std::unique_ptr<LaunchedApp> app_;
    ConvertionsVC* grid_ = nullptr;
    std::unique_ptr<LocalHTTPServer> server_;
    QTemporaryDir picks_;
    QTemporaryDir temporaryFolder_;

    // Returns null if the container's content is not a TabBarVC.
    TabBarVC* tabs() const { return qobject_cast<TabBarVC*>(app_->container()->contentViewController()); }

    // Returns a file URL to the bytes just written, like the URL a picker hands over.
    QUrl pickFile(const QString& name, const QByteArray& bytes) {
        QFile file(picks_.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return fileURLWithPath(file.fileName());
    }

    // A server that converts: the upload answers with the address of /files/out.pdf.
    void serveConversion(HTTPReply uploadReply, HTTPReply downloadReply) {
        // The replies are captured by value, so the handler keeps its own copies after this call
        // returns. Every path other than the upload path, /files/out.pdf included, gets
        // downloadReply.
        server_->setHandler([uploadReply, downloadReply](const HTTPRequest& request) {
            return request.path == "/index.php/convert" ? uploadReply : downloadReply;
        });
    }
    HTTPReply convertedReply() {
        // The upload answer points at this same server's /files/out.pdf, so the screen's download
        // also arrives here.
        return HTTPReply{200, "application/json", conversionReply(server_->url("/files/out.pdf").toString()), false};
    }

    UIDocumentPickerViewController* openPicker(const QStringList& types) {
        grid_->presentOfficeDocumentPicker(types);
        // This is null when something other than a picker is presented, such as the No Internet
        // alert.
        return qobject_cast<UIDocumentPickerViewController*>(grid_->presentedViewController());
    }

    UIAlertController* presentedAlert() const {
        return qobject_cast<UIAlertController*>(grid_->presentedViewController());
    }

    void expectFailureAlert(const QString& message = QStringLiteral("Please try again")) {
        // The 5 s wait leaves room for the 1 s transfer deadline used by the limit rows. After the
        // alert, a failure must also have removed the overlay, shown no success toast and left the
        // first tab selected.
        QTRY_VERIFY_WITH_TIMEOUT(presentedAlert(), 5000);
        QCOMPARE(presentedAlert()->title(), QString("Something went wrong"));
        QCOMPARE(presentedAlert()->message(), message);
        QVERIFY(!ProgressOverlay::isShownOn(grid_->view()));
        QVERIFY(!Toast::visibleTexts().contains(kSuccessToast));
        QCOMPARE(tabs()->selectedIndex(), 0);
    }

private Q_SLOTS:
    // initTestCase runs once before any test, so TMPDIR is already set when the first app
    // launches.
    void initTestCase() {
        // Downloads go to a folder of this test's own, so files left behind can be seen.
        qputenv("TMPDIR", temporaryFolder_.path().toLocal8Bit());
    }

    void init() {
        View::setAnimationsEnabled(false);
        // The reachability override and the empty app folder are in place before the app launches,
        // so the app starts online and with no stored documents.
        Reachability::setOverride(true);
        QDir(appFolder()).removeRecursively();
        app_ = std::make_unique<LaunchedApp>();
        tabs()->setSelectedIndex(0);
        auto* navigation = qobject_cast<UINavigationController*>(tabs()->selectedViewController());
        grid_ = qobject_cast<ConvertionsVC*>(navigation->topViewController());
        QVERIFY(grid_);
        // Calling view() loads the screen's view before tests use its collection view or check the
        // overlay on it.
        grid_->view();
        server_ = std::make_unique<LocalHTTPServer>();
        // The upload address is set only after the server exists, because its URL depends on the
        // server.
        grid_->convertionApiUrl = server_->url("/index.php/convert").toString();
    }
    void cleanup() {
        app_.reset();
        server_.reset();
        // Clearing the keys to an empty QVariant lets later tests run with the default limits.
        for (const char* key : {"HTTPReplyByteLimit", "HTTPDownloadByteLimit", "HTTPTransferDeadline"})
            Bundle::main().setInfoValue(key, QVariant());
    }

    // Without a network, the picker is not presented: the alert shows in its place, and tapping Ok
    // sends no request.
    void withoutANetworkOnlyTheAlertShows() {
        Reachability::setOverride(false);
        grid_->presentOfficeDocumentPicker(wordDocumentTypes);
        QTRY_VERIFY(presentedAlert());
        QCOMPARE(presentedAlert()->title(), QString("No Internet"));
        QCOMPARE(presentedAlert()->message(), QString("No Internet Connection. Please check your connection."));
        QVERIFY(presentedAlert()->tapActionWithTitle("Ok"));
        QVERIFY(server_->requests().isEmpty());
    }

    // Limits lowered to 64 KB and a deadline of 1 s (the stall timeout stays at 60 s): a server
    // that sends without end, declares too much or trickles ends in the failure alert, with
    // nothing stored and no temporary file left.
    void transfersBeyondTheirLimitsEndInTheAlert_data() {
        QTest::addColumn<bool>("atUpload");
        QTest::addColumn<HTTPReply>("reply");
        const QByteArray chunk(64 * 1024, ' ');
        // Each of the three cases runs once at the upload and once at the download. A download
        // starts with a valid PDF, so only the limits can make it fail.
        for (const bool atUpload : {true, false}) {
            const char* step = atUpload ? "reply" : "download";
            const QByteArray type = atUpload ? "application/json" : "application/pdf";
            const QByteArray start = atUpload ? "{\"data\":" : kConvertedPDF;
            QTest::addRow("%s without end", step) << atUpload << HTTPReply{200, type, start, false, chunk};
            QTest::addRow("%s declaring more than allowed", step)
                << atUpload << HTTPReply{200, type, start, false, " ", 500, qint64(20) << 30};
            QTest::addRow("%s trickling", step) << atUpload << HTTPReply{200, type, start, false, "123456789", 100};
        }
    }
    void transfersBeyondTheirLimitsEndInTheAlert() {
        QFETCH(bool, atUpload);
        QFETCH(HTTPReply, reply);
        Bundle::main().setInfoValue("HTTPReplyByteLimit", 64 * 1024);
        Bundle::main().setInfoValue("HTTPDownloadByteLimit", 64 * 1024);
        Bundle::main().setInfoValue("HTTPTransferDeadline", 1);
        // When the upload fails, the download reply is a default HTTPReply that should never be
        // requested; the request count below checks for 1 request or 2.
        serveConversion(atUpload ? reply : convertedReply(), atUpload ? HTTPReply{} : reply);
        openPicker(wordDocumentTypes)->pickDocumentsAtURLs({pickFile("report.docx", "word bytes")});
        expectFailureAlert();
        QCOMPARE(server_->requests().size(), atUpload ? 1 : 2);
        QVERIFY(documentsInAppFolder().isEmpty());
        // QTRY waits because the downloaded file may be removed only after the alert appears; the
        // folder checked is the TMPDIR set in initTestCase.
        QTRY_VERIFY(QDir(temporaryFolder_.path()).entryList({"*-download-*"}, QDir::Files).isEmpty());
    }

    void theGridTilesOpenThePickerForTheirTypes_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QStringList>("types");
        QTest::newRow("Word To PDF") << 0 << wordDocumentTypes;
        QTest::newRow("Excel To PDF") << 1 << excelDocumentTypes;
        QTest::newRow("PPT To PDF") << 2 << powerPointDocumentTypes;
        QTest::newRow("Txt To PDF") << 3 << textDocumentTypes;
    }
    void theGridTilesOpenThePickerForTheirTypes() {
        QFETCH(int, item);
        QFETCH(QStringList, types);
        // The grid needs its five sections before tapping, and the conversion tiles are rows 0 to
        // 3 of section 1.
        QTRY_VERIFY(grid_->collectionViewConvertions->numberOfSections() == 5);
        grid_->collectionViewConvertions->tapItemAtIndexPath(IndexPath::forRow(item, 1));
        auto* picker = qobject_cast<UIDocumentPickerViewController*>(grid_->presentedViewController());
        QVERIFY(picker);
        QCOMPARE(picker->documentTypes(), types);
        QCOMPARE(picker->documentPickerMode(), UIDocumentPickerMode::importCopy);
    }

    // A successful run: the PDF is stored under a name starting "PDF ", the overlay shows and then
    // hides, a review is requested once, and the app switches to tab 2.
    void aPickedFileBecomesAStoredPDF() {
        serveConversion(convertedReply(), HTTPReply{200, "application/pdf", kConvertedPDF, false});
        const int reviewsBefore = SKStoreReviewController::requests().size();
        ConsoleCapture console;
        auto* picker = openPicker(wordDocumentTypes);
        QVERIFY(picker);
        QCOMPARE(picker->documentTypes(), wordDocumentTypes);
        QVERIFY(!picker->allowsMultipleSelection());
        picker->pickDocumentsAtURLs({pickFile("report.docx", "word bytes")});
        // This is checked at once after the pick, before the test waits for the server.
        QVERIFY(ProgressOverlay::isShownOn(grid_->view()));

        QTRY_COMPARE(documentsInAppFolder().size(), 1);
        QFile stored(appFolder() + "/" + documentsInAppFolder().first());
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), kConvertedPDF);
        QVERIFY(documentsInAppFolder().first().startsWith("PDF "));
        QTRY_VERIFY(Toast::visibleTexts().contains(kSuccessToast));
        QVERIFY(!ProgressOverlay::isShownOn(grid_->view()));
        QCOMPARE(SKStoreReviewController::requests().size(), reviewsBefore + 1);
        QCOMPARE(tabs()->selectedIndex(), 2);

        const auto parts = LocalHTTPServer::formParts(server_->requests().first());
        QCOMPARE(parts.size(), 1);
        // The upload carries exactly one form part, named file, with the picked bytes; the
        // screen's fileName keeps the plain picked name.
        QCOMPARE(parts[0].headers.value("content-disposition"),
                 QByteArray(R"(form-data; name="file"; filename="report.report.docx")"));
        QCOMPARE(parts[0].body, QByteArray("word bytes"));
        QCOMPARE(grid_->fileName, QString("report.docx"));

        const QStringList& lines = console.lines();
        const qsizetype copied = lines.indexOf("Copied file!");
        const qsizetype progress = lines.indexOf(QRegularExpression("Upload Progress: .*"));
        const qsizetype logged = lines.indexOf(QRegularExpression("\\{\"data\":.*"));
        const qsizetype downloaded = lines.indexOf("Successfully downloaded. Status code: 200");
        // indexOf gives -1 for a missing line, so copied >= 0 followed by strictly increasing
        // positions proves that all four lines appear, in this order.
        QVERIFY(copied >= 0 && copied < progress && progress < logged && logged < downloaded);
    }

    void anEarlierCopyOfThePickIsReplaced() {
        serveConversion(convertedReply(), HTTPReply{200, "application/pdf", kConvertedPDF, false});
        const QString earlier = urlPath(FileManager::defaultManager().documentDirectoryURL()) + "/notes.txt";
        // A copy of notes.txt already exists in the documents folder before the pick.
        QCOMPARE(copyPickedFileToDocuments(pickFile("notes.txt", "old notes")), fileURLWithPath(earlier));
        ConsoleCapture console;
        openPicker(textDocumentTypes)->pickDocumentsAtURLs({pickFile("notes.txt", "new notes")});
        // Two requests means both the upload and the download took place.
        QTRY_COMPARE(server_->requests().size(), 2);
        // The upload sends the new bytes, and the earlier copy is overwritten with them even
        // though "Already exists! Do nothing" is logged.
        QCOMPARE(LocalHTTPServer::formParts(server_->requests().first()).first().body, QByteArray("new notes"));
        QVERIFY(console.lines().contains("Already exists! Do nothing"));
        QFile copy(earlier);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("new notes"));
        QTRY_VERIFY(Toast::visibleTexts().contains(kSuccessToast));
    }

    void failuresShowTheAlertAndStoreNothing_data() {
        QTest::addColumn<int>("uploadStatus");
        // The address can only be built once init has created this row's server, so the test
        // function replaces the marker.
        QTest::addColumn<QByteArray>("uploadBody");  // "<out>" stands for the server's download address
        QTest::addColumn<int>("downloadStatus");
        QTest::newRow("reply is an HTML page") << 200 << QByteArray("<html>Server error</html>") << 200;
        QTest::newRow("reply without data") << 200 << QByteArray(R"({"status":true,"message":"m"})") << 200;
        QTest::newRow("status 500 with a decodable body") << 500 << QByteArray("<out>") << 200;
        QTest::newRow("download answered 404") << 200 << QByteArray("<out>") << 404;
        QTest::newRow("download answered 500") << 200 << QByteArray("<out>") << 500;
        QTest::newRow("download answered 200 with no PDF") << 200 << QByteArray("<out>") << 200;
        // The last three rows give addresses that are local, relative, or a bare scheme; none of
        // them may lead to a stored PDF.
        QTest::newRow("address is a local file") << 200 << conversionReply("file:///etc/hostname") << 200;
        QTest::newRow("address is a relative path") << 200 << conversionReply("../../x.pdf") << 200;
        QTest::newRow("address is not a URL") << 200 << conversionReply("http://") << 200;
    }
    void failuresShowTheAlertAndStoreNothing() {
        QFETCH(int, uploadStatus);
        QFETCH(QByteArray, uploadBody);
        QFETCH(int, downloadStatus);
        if (uploadBody == "<out>") uploadBody = conversionReply(server_->url("/files/out.pdf").toString());
        // The download always answers with an HTML page, so any row that gets as far as
        // downloading still receives no PDF.
        serveConversion(HTTPReply{uploadStatus, "application/json", uploadBody, false},
                        HTTPReply{downloadStatus, "text/html", "<html>not here</html>", false});
        openPicker(excelDocumentTypes)->pickDocumentsAtURLs({pickFile("sheet.xlsx", "cells")});
        QTRY_VERIFY(presentedAlert());
        QCOMPARE(presentedAlert()->title(), QString("Something went wrong"));
        QCOMPARE(presentedAlert()->message(), QString("Please try again"));
        QVERIFY(!ProgressOverlay::isShownOn(grid_->view()));
        QVERIFY(!Toast::visibleTexts().contains(kSuccessToast));
        QVERIFY(documentsInAppFolder().isEmpty());
        QCOMPARE(tabs()->selectedIndex(), 0);
    }

    void anUnreadablePickShowsTheAlertAndUploadsNothing() {
        QTemporaryDir picks;
        // The folder is fresh, so this file never exists and copying the pick fails before
        // anything is uploaded.
        const QString gone = picks.filePath("letter.docx");  // chosen, then removed before the copy
        openPicker(wordDocumentTypes)->pickDocumentsAtURLs({fileURLWithPath(gone)});
        QTRY_VERIFY(presentedAlert());
        QCOMPARE(presentedAlert()->title(), QString("Something went wrong"));
        QVERIFY(server_->requests().isEmpty());
        QVERIFY(!ProgressOverlay::isShownOn(grid_->view()));
    }

    void anUnreachableServerShowsTheAlert() {
        // The upload goes to port 1 on the local machine, where the test expects the connection to
        // fail.
        grid_->convertionApiUrl = "http://127.0.0.1:1/index.php/convert";
        openPicker(powerPointDocumentTypes)->pickDocumentsAtURLs({pickFile("deck.pptx", "slides")});
        QTRY_VERIFY(presentedAlert());
        QCOMPARE(presentedAlert()->title(), QString("Something went wrong"));
        QVERIFY(!ProgressOverlay::isShownOn(grid_->view()));
    }

    void aTakenNameIsNeverOverwritten() {
        serveConversion(convertedReply(), HTTPReply{200, "application/pdf", kConvertedPDF, false});
        // Whatever second the download starts in, its name is already taken.
        const QDateTime now = QDateTime::currentDateTime();
        QStringList taken;
        // Example: a download that starts in any of the seconds now to now + 4 finds its plain
        // name taken; in the end there are 6 files, the five originals still hold "mine", and
        // exactly one new name ends in " (2).pdf".
        for (int s = 0; s < 5; ++s) {
            taken.append(pdfFileName(now.addSecs(s)));
            QVERIFY(FileManager::defaultManager().createFileAtPath(appFolder() + "/" + taken.last(), "mine"));
        }
        openPicker(wordDocumentTypes)->pickDocumentsAtURLs({pickFile("letter.doc", "doc")});
        QTRY_VERIFY(Toast::visibleTexts().contains(kSuccessToast));
        QCOMPARE(documentsInAppFolder().size(), 6);
        for (const QString& name : taken) {
            QFile file(appFolder() + "/" + name);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("mine"));
        }
        const QStringList added = QStringList(documentsInAppFolder()).filter(" (2).pdf");
        QCOMPARE(added.size(), 1);
    }

    void aFailedCopySaysWhy() {
        serveConversion(convertedReply(), HTTPReply{200, "application/pdf", kConvertedPDF, false});
        // A plain file where the app folder belongs: the converted file cannot be placed.
        QVERIFY(ProducedDocuments::blockAppFolder());
        openPicker(wordDocumentTypes)->pickDocumentsAtURLs({pickFile("report.docx", "word bytes")});
        QTRY_VERIFY_WITH_TIMEOUT(presentedAlert(), 5000);
        const QString message = presentedAlert()->message();
        // The message has to name the PDF file and the system's reason, then end with "Please try
        // again".
        QVERIFY2(QRegularExpression(
                     "^The file \u201CPDF .*\\.pdf\u201D couldn\u2019t be .*: Not a directory\\. Please try again$")
                     .match(message)
                     .hasMatch(),
                 qPrintable(message));
        // The actual message is passed on, so expectFailureAlert checks everything except the
        // exact wording.
        expectFailureAlert(message);
        // A failed check returns from the test early, so this line runs only when every check
        // above passed.
        ProducedDocuments::clear();
    }

    void aCancelledPickerDoesNothing() {
        ConsoleCapture console;
        openPicker(textDocumentTypes)->cancel();
        QTRY_VERIFY(console.lines().contains("view was cancelled"));
        // The short wait lets queued work run, so anything started by mistake would show up in the
        // checks that follow.
        QTest::qWait(20);
        QVERIFY(!grid_->presentedViewController());
        QVERIFY(!ProgressOverlay::isShownOn(grid_->view()));
        QVERIFY(server_->requests().isEmpty());
    }
};

TAVRICK_TEST_MAIN(OnlineConversionTest)
#include "test_online_conversion.moc"
