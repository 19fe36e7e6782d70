/*
 * Tests uploadForConversion against a local HTTP server: the shape of the multipart request, which
 * replies count as success, and a file that cannot be read. upload posts to the server's
 * /index.php/convert path. Its first callback stores the decoded reply and the status, its last
 * stores an error message, and either one sets done. The endpoint test changes the server setting
 * in the shared main bundle, then sets it back.
 */
#include <QTemporaryDir>

#include "conversions/ConversionUpload.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/URL.h"
#include "support/ConsoleCapture.h"
#include "support/LocalHTTPServer.h"
#include "support/TestMain.h"

using TestSupport::HTTPReply;
using TestSupport::LocalHTTPServer;

namespace {

// Filled by upload's callbacks; on success reply is set and failure stays empty, and on failure
// only failure is set.
struct Outcome {
    bool done = false;
    std::optional<ApiResponse> reply;
    std::optional<int> status;
    QString failure;
};

// outcome is captured by reference, so it must outlive the request; each test keeps it on its
// stack and waits for done before returning.
void upload(const LocalHTTPServer& server, const QString& stem, const QUrl& file, Outcome& outcome) {
    uploadForConversion(
        HTTPMethod::post, server.url("/index.php/convert").toString(), {}, stem, file, {},
        [&outcome](const std::optional<HTTPURLResponse>& response, const ApiResponse& reply) {
            outcome.reply = reply;
            // status is set only when an HTTP response arrived.
            if (response) outcome.status = response->statusCode;
            outcome.done = true;
        },
        nullptr,
        [&outcome](const QString& error) {
            outcome.failure = error;
            outcome.done = true;
        });
}

}  // namespace

class ConversionUploadTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QUrl writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(dir_.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return fileURLWithPath(file.fileName());
    }

private Q_SLOTS:
    void endpointIsTheConfiguredServer() {
        QCOMPARE(convertionEndpointURL(), QString("https://convert.tavrick.app/index.php/convert"));
        Bundle::main().setInfoValue("ConvertionServerURL", "http://127.0.0.1:8080/");
        QCOMPARE(convertionEndpointURL(), QString("http://127.0.0.1:8080/index.php/convert"));
        // Sets the bundle value back, because Bundle::main is shared by the later tests of this
        // run.
        Bundle::main().setInfoValue("ConvertionServerURL", "https://convert.tavrick.app");
    }

    void theFileGoesAsOnePart_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QByteArray>("sentName");
        // The sent filename is the stem, a dot, then the whole local name: stem report and file
        // report.docx give report.report.docx.
        QTest::newRow("extension") << "report.docx"
                                   << "report" << QByteArray("report.report.docx");
        QTest::newRow("no extension") << "notes"
                                      << "notes" << QByteArray("notes.notes");
        QTest::newRow("two dots") << "a.b.txt"
                                  << "a.b" << QByteArray("a.b.a.b.txt");
    }
    void theFileGoesAsOnePart() {
        QFETCH(QString, name);
        QFETCH(QString, stem);
        QFETCH(QByteArray, sentName);
        LocalHTTPServer server;
        server.answer(HTTPReply{200, "application/json",
                                "{\"status\":true,\"message\":\"ok\",\"data\":{\"url\":\"http://h/x.pdf\"}}", false});
        // The length 14 is given so the embedded zero byte is kept; with CR LF and dashes in the
        // body too, the part must still come back byte for byte.
        const QByteArray bytes("PK\x03\x04\r\n--x\0tail", 14);
        Outcome outcome;
        ConsoleCapture console;
        upload(server, stem, writeFile(name, bytes), outcome);
        QTRY_VERIFY(outcome.done);
        QVERIFY(outcome.reply.has_value());
        QCOMPARE(outcome.reply->data.url, QString("http://h/x.pdf"));

        const auto& request = server.requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QByteArray("/index.php/convert"));
        const auto parts = LocalHTTPServer::formParts(request);
        QCOMPARE(parts.size(), 1);
        QCOMPARE(parts[0].headers.value("content-disposition"),
                 QByteArray("form-data; name=\"file\"; filename=\"") + sentName + "\"");
        // The part carries no content-type header of its own.
        QVERIFY(!parts[0].headers.contains("content-type"));
        QCOMPARE(parts[0].body, bytes);
        QVERIFY(console.lines().contains("Upload Progress: 1.0"));
        // The reply is logged with keys sorted and no spaces, not as the server sent it.
        QVERIFY(console.lines().contains("{\"data\":{\"url\":\"http://h/x.pdf\"},\"message\":\"ok\",\"status\":true}"));
    }

    void onlyADecodableSuccessfulReplySucceeds_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("succeeds");
        // A false status still decodes and succeeds, as does a null or missing error; a status
        // given as a string, or missing data, fails to decode.
        QTest::newRow("status false, error missing")
            << 200 << QByteArray("{\"status\":false,\"message\":\"m\",\"data\":{\"url\":\"http://h/a.pdf\"}}") << true;
        QTest::newRow("error null")
            << 200
            << QByteArray("{\"status\":true,\"error\":null,\"message\":\"m\",\"data\":{\"url\":\"http://h/a.pdf\"}}")
            << true;
        QTest::newRow("no data") << 200 << QByteArray(R"({"status":true,"message":"m"})") << false;
        QTest::newRow("status as a string")
            << 200 << QByteArray("{\"status\":\"true\",\"message\":\"m\",\"data\":{\"url\":\"http://h/a.pdf\"}}")
            << false;
        QTest::newRow("html error page") << 200 << QByteArray("<html><body>Oops</body></html>") << false;
        // A 500 reply fails even though its body decodes.
        QTest::newRow("500 with a decodable body")
            << 500 << QByteArray("{\"status\":true,\"message\":\"m\",\"data\":{\"url\":\"http://h/a.pdf\"}}") << false;
    }
    void onlyADecodableSuccessfulReplySucceeds() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, succeeds);
        LocalHTTPServer server;
        server.answer(HTTPReply{status, "application/json", body, false});
        Outcome outcome;
        upload(server, "notes", writeFile("notes.txt", "hello"), outcome);
        QTRY_VERIFY(outcome.done);
        QCOMPARE(outcome.reply.has_value(), succeeds);
        // Exactly one of reply and failure is set, never both.
        QCOMPARE(outcome.failure.isEmpty(), succeeds);
        if (succeeds) QCOMPARE(outcome.status, std::optional<int>(status));
    }

    void anUnreadableFileFailsBeforeSending() {
        LocalHTTPServer server;
        Outcome outcome;
        upload(server, "gone", fileURLWithPath(dir_.filePath("gone.docx")), outcome);
        // Checked at once, without QTRY: for a missing file the failure callback has already run
        // when upload returns.
        QVERIFY(outcome.done);
        QVERIFY(!outcome.failure.isEmpty());
        // Waits so a late request would have arrived before the server's log is checked.
        QTest::qWait(50);
        QVERIFY(server.requests().isEmpty());
    }
};

TAVRICK_TEST_MAIN(ConversionUploadTest)
#include "test_conversion_upload.moc"
