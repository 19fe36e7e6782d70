/*
 * Checks the document picker flow and the one-button alert against a Screen whose controller
 * presents them on a later event-loop turn. Each test therefore first checks that nothing is
 * presented yet, then waits with QTRY. A pick goes through DocumentPickerDelegateHandler, which
 * copies the chosen file into the Documents directory. The handler then reports the copy's URL, or
 * a FileError, to callbacks that the tests expect only after the delegate call has returned.
 * ConsoleCapture records the printed lines, which the tests compare exactly or by their "Error: "
 * prefix.
 */
#include <QTemporaryDir>

#include "DocumentFixtures.h"
#include "documents/DocumentPickerDelegateHandler.h"
#include "documents/LocalFileManager.h"
#include "documents/ShowAlert.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIView.h"
#include "support/ConsoleCapture.h"
#include "support/TestMain.h"
#include "support/UnreadableFile.h"

namespace {

// A shown root controller sized like a phone screen. presented<T>() casts whatever it currently
// presents to T, giving null when nothing is presented or the presented controller is of another
// type.
struct Screen {
    UIViewController controller;
    Screen() {
        controller.view()->resize(390, 844);
        controller.view()->show();
    }
    template <typename T>
    T* presented() const {
        return qobject_cast<T*>(controller.presentedViewController());
    }
};

}  // namespace

class ImportPickerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Turned off once for every test, so presenting and dismissing finish without waiting on a
    // transition.
    void initTestCase() { View::setAnimationsEnabled(false); }

    // Picks the same file twice through one handler. The first round copies it. The second finds
    // that copy, prints the "Already exists" line, and reports the same URL again.
    void pickedPdfIsCopiedIntoDocumentsAndHandedOverLater() {
        QTemporaryDir picks;
        const QString picked = picks.filePath("Report.pdf");
        Fixtures::writeBytes(picked, "%PDF-report");
        Screen screen;
        DocumentPickerDelegateHandler handler(&screen.controller, DocumentPickerDelegateHandler::DocumentType::PDF);
        QList<QUrl> copies;
        ConsoleCapture console;
        // Each round presents a fresh picker. Round 0 expects copies to stay at 0 right after the
        // pick and then reach 1; round 1 expects 1 and then 2.
        for (int round = 0; round < 2; ++round) {
            handler.presentPicker([&](const QUrl& url) { copies << url; },
                                  [](const FileError&) { QFAIL("no error expected"); });
            QVERIFY(!screen.controller.presentedViewController());  // presented on a later turn
            QTRY_VERIFY(screen.presented<UIDocumentPickerViewController>());
            auto* picker = screen.presented<UIDocumentPickerViewController>();
            // The PDF document type allows only the PDF type and one file per pick.
            QCOMPARE(picker->documentTypes(), QStringList{UTType::pdf});
            QVERIFY(!picker->allowsMultipleSelection());
            picker->pickDocumentsAtURLs({fileURLWithPath(picked)});
            QCOMPARE(copies.size(), round);  // not inside the delegate call
            QTRY_COMPARE(copies.size(), round + 1);
            // The picker must be dismissed before the next round can present another one on the
            // same controller.
            QTRY_VERIFY(!screen.controller.presentedViewController());
        }
        const QUrl documents = FileManager::defaultManager().documentDirectoryURL();
        QCOMPARE(copies, (QList<QUrl>{appendingPathComponent(documents, "Report.pdf"),
                                      appendingPathComponent(documents, "Report.pdf")}));
        // Only the second round prints, because the first found no earlier copy in Documents.
        QCOMPARE(console.lines(), QStringList{"Already exists! Do nothing"});
        // The copy goes into Documents itself, so the app folder listed by LocalFileManager stays
        // empty.
        QVERIFY(LocalFileManager().listFiles(LocalFileManager().rootFolderURL(), SortyFileType::date).isEmpty());
    }

    // Drives the delegate method directly, with no picker and a path that does not exist. The
    // error must arrive after the call returns, with exactly one "Error: " line printed.
    void failedCopyReachesTheErrorCallbackLater() {
        Screen screen;
        DocumentPickerDelegateHandler handler(&screen.controller, DocumentPickerDelegateHandler::DocumentType::PDF);
        std::optional<FileError> failure;
        handler.successCallback = [](const QUrl&) { QFAIL("no success expected"); };
        handler.errorCallback = [&](const FileError& error) { failure = error; };
        ConsoleCapture console;
        handler.documentPickerDidPickDocumentsAtURLs(nullptr, {QUrl::fromLocalFile("/nonexistent/gone.pdf")});
        QVERIFY(!failure);
        QTRY_VERIFY(failure.has_value());
        QCOMPARE(console.lines().size(), 1);
        QVERIFY(console.lines().first().startsWith("Error: "));
    }

    // A chosen file that cannot be read when it is copied reaches the error callback, never
    // ending as a cancel.
    void unreadablePickReachesTheErrorCallback_data() { UnreadableFile::addRows(); }
    // For each row's way of making a file unreadable, the failed copy reaches the error callback.
    // The Documents listing must also stay as it was before the pick.
    void unreadablePickReachesTheErrorCallback() {
        QFETCH(QString, kind);
        QTemporaryDir picks;
        const QString picked = picks.filePath("Report.pdf");
        // make returns false when the current user can still read the file, so the row is skipped
        // instead of testing nothing.
        if (!UnreadableFile::make(kind, picked)) QSKIP("this user reads any file");
        Screen screen;
        DocumentPickerDelegateHandler handler(&screen.controller, DocumentPickerDelegateHandler::DocumentType::PDF);
        std::optional<FileError> failure;
        handler.presentPicker([](const QUrl&) { QFAIL("no success expected"); },
                              [&](const FileError& error) { failure = error; });
        QTRY_VERIFY(screen.presented<UIDocumentPickerViewController>());
        const QString documents = urlPath(FileManager::defaultManager().documentDirectoryURL());
        // Snapshot taken after the picker is up and before the pick. Hidden and system entries are
        // included, so a leftover partial copy would show up.
        const QStringList before = Fixtures::namesIn(documents, QDir::Hidden | QDir::System);
        ConsoleCapture console;
        screen.presented<UIDocumentPickerViewController>()->pickDocumentsAtURLs({fileURLWithPath(picked)});
        QTRY_VERIFY(failure.has_value());
        QCOMPARE(console.lines().size(), 1);
        QVERIFY(console.lines().first().startsWith("Error: "));
        QCOMPARE(Fixtures::namesIn(documents, QDir::Hidden | QDir::System), before);
    }

    // Cancelling prints one line and calls neither callback.
    void cancelOnlyPrints() {
        Screen screen;
        DocumentPickerDelegateHandler handler(&screen.controller, DocumentPickerDelegateHandler::DocumentType::PDF);
        int calls = 0;
        handler.presentPicker([&](const QUrl&) { ++calls; }, [&](const FileError&) { ++calls; });
        QTRY_VERIFY(screen.presented<UIDocumentPickerViewController>());
        ConsoleCapture console;
        screen.presented<UIDocumentPickerViewController>()->cancel();
        // There is no condition to wait on for nothing happening, so a fixed wait lets any queued
        // callback run before calls is checked.
        QTest::qWait(20);
        QCOMPARE(console.lines(), QStringList{"view was cancelled"});
        QCOMPARE(calls, 0);
    }

    // Both a picker and an alert are queued, then the screen is deleted before the queue runs. It
    // is allocated with new so it can die mid-test.
    void nothingIsPresentedForAGoneScreen() {
        auto* screen = new Screen;
        DocumentPickerDelegateHandler handler(&screen->controller, DocumentPickerDelegateHandler::DocumentType::PDF);
        handler.presentPicker({}, {});
        showAlert(&screen->controller, "Title", "Message", "OK");
        delete screen;
        QTest::qWait(20);  // the queued presentations find no screen
        // No picker was created as a child of the handler once its screen was gone.
        QVERIFY(handler.findChildren<UIDocumentPickerViewController*>().isEmpty());
    }

    // showAlert also presents on a later turn. The alert carries the given title and message, and
    // its single default-style OK action dismisses it when tapped.
    void oneButtonAlert() {
        Screen screen;
        showAlert(&screen.controller, "Tavrick", "Pick at least two files.", "OK");
        QVERIFY(!screen.controller.presentedViewController());
        QTRY_VERIFY(screen.presented<UIAlertController>());
        auto* alert = screen.presented<UIAlertController>();
        QCOMPARE(alert->title(), QStringLiteral("Tavrick"));
        QCOMPARE(alert->message(), QStringLiteral("Pick at least two files."));
        QCOMPARE(alert->actions().size(), 1);
        QCOMPARE(alert->actions().first()->style(), UIAlertActionStyle::defaultStyle);
        QVERIFY(alert->tapActionWithTitle("OK"));
        QTRY_VERIFY(!screen.controller.presentedViewController());
    }
};

TAVRICK_TEST_MAIN(ImportPickerTest)
#include "test_import_picker.moc"
