/*
 * Tests the HTTP client against a local server. Multipart uploads must arrive byte for byte, and
 * replies are read as JSON or decoded into a type. Refused, silent or malformed addresses must end
 * with the right error code. Downloads land in a temporary file that is gone after the completion
 * handler, and byte limits, deadlines and failed disk writes end transfers early. Download results
 * sit behind a mutex that the polling test reads, and two guards lower the client's configured
 * limits and the process file-size limit for one test, restoring them on destruction.
 */
#include <sys/resource.h>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <atomic>
#include <csignal>
#include <mutex>

#include "platform/foundation/Bundle.h"
#include "platform/net/HTTPClient.h"
#include "support/LocalHTTPServer.h"
#include "support/TestMain.h"

using TestSupport::HTTPReply;
using TestSupport::LocalHTTPServer;

// Needed so HTTPReply can serve as a QTest data column in transfersAreHeldToTheirLimits_data.
Q_DECLARE_METATYPE(TestSupport::HTTPReply)

namespace {

// Decodable type for responseDecodable: decode fails through JSONDecoding when the value is not an
// object or has no string "text", which gives the decodingFailed rows below.
struct Greeting {
    QString text;
    static Greeting decode(const QJsonValue& value) {
        return Greeting{JSONDecoding::string(JSONDecoding::object(value), QStringLiteral("text"))};
    }
};

// A port on 127.0.0.1 that refuses connections.
quint16 closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    // The probe stops listening when it is destroyed on return, so the port it was given is left
    // with nothing listening on it.
    return probe.serverPort();
}

// Shared by the completion callback and the test through a shared_ptr. Every field is written
// under lock, and done is set last.
struct DownloadOutcome {
    std::mutex lock;
    bool done = false;
    QString location;
    QByteArray contents;
    // Records whether the temporary file was present while the handler ran;
    // downloadsGoToATemporaryFile then expects it to disappear afterwards.
    bool existedDuringCompletion = false;
    std::optional<HTTPURLResponse> response;
    std::optional<NetworkError> error;
};

// The file is read inside the callback because the tests expect it to be removed once the handler
// returns.
void download(HTTPClient& client, const QUrl& url, double timeout, const std::shared_ptr<DownloadOutcome>& outcome) {
    client.download(url, timeout,
                    [outcome](const QString& location, const std::optional<HTTPURLResponse>& response,
                              const std::optional<NetworkError>& error) {
                        std::lock_guard guard(outcome->lock);
                        outcome->location = location;
                        // An empty location means no file was produced, as in every failed
                        // download below.
                        if (!location.isEmpty()) {
                            QFile file(location);
                            outcome->existedDuringCompletion = file.exists();
                            if (file.open(QIODevice::ReadOnly)) outcome->contents = file.readAll();
                        }
                        outcome->response = response;
                        outcome->error = error;
                        outcome->done = true;
                    });
}

// Taken under the same lock so a true result is seen together with the fields the callback wrote
// before setting done.
bool finished(const std::shared_ptr<DownloadOutcome>& outcome) {
    std::lock_guard guard(outcome->lock);
    return outcome->done;
}

// Lowers the client's limits for one test and puts the defaults back afterwards.
struct LoweredLimits {
    LoweredLimits(qint64 replyBytes, qint64 downloadBytes, double deadlineSeconds) {
        Bundle::main().setInfoValue("HTTPReplyByteLimit", replyBytes);
        Bundle::main().setInfoValue("HTTPDownloadByteLimit", downloadBytes);
        Bundle::main().setInfoValue("HTTPTransferDeadline", deadlineSeconds);
    }
    // An invalid QVariant is written for each key, which the tests rely on to restore the client's
    // defaults.
    ~LoweredLimits() {
        for (const char* key : {"HTTPReplyByteLimit", "HTTPDownloadByteLimit", "HTTPTransferDeadline"})
            Bundle::main().setInfoValue(key, QVariant());
    }
};

// Files may grow to at most bytes in this process while it lives (writes beyond fail with EFBIG
// instead of raising SIGXFSZ).
struct FileSizeLimit {
    rlimit saved{};
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered and the hard limit is kept, so the destructor may raise
        // it back to the saved value.
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit lowered = saved;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved); }
};

// kLimit is 256 KiB, four of these 64 KiB chunks.
const QByteArray kChunk(64 * 1024, 'x');
constexpr qint64 kLimit = 256 * 1024;

}  // namespace

class HTTPClientTest : public QObject {
    Q_OBJECT

    QTemporaryDir temporaryFolder_;

    // Matches temporary download files by name, hidden ones included, in this test's own folder.
    QStringList downloadFilesLeft() const {
        return QDir(temporaryFolder_.path()).entryList({"*-download-*"}, QDir::Files | QDir::Hidden);
    }

private Q_SLOTS:
    // Runs before any test, so every client's download files are created under temporaryFolder_.
    void initTestCase() {
        // Downloads go to a folder of this test's own, so files left behind can be seen.
        qputenv("TMPDIR", temporaryFolder_.path().toLocal8Bit());
    }
    // The method travels as an int and is cast back to HTTPMethod in the test.
    void uploadSendsTheFormAsBuilt_data() {
        QTest::addColumn<int>("method");
        QTest::addColumn<QByteArray>("verb");
        QTest::newRow("POST") << int(HTTPMethod::post) << QByteArray("POST");
        QTest::newRow("PUT") << int(HTTPMethod::put) << QByteArray("PUT");
    }
    void uploadSendsTheFormAsBuilt() {
        QFETCH(int, method);
        QFETCH(QByteArray, verb);
        LocalHTTPServer server;
        server.answer(HTTPReply{200, "application/json", R"({"ok":true})", false});
        HTTPClient client;
        // Bytes that look like part of the multipart framing must come through untouched.
        const QByteArray fileBytes = QByteArray("\r\n--boundary\r\n\0\xff binary", 21);
        std::optional<DataResponse<QJsonValue>> reply;
        client
            .upload(
                [&](MultipartFormData& form) {
                    form.append("7", "count");
                    // No content type is given here, and the part header must then carry none.
                    form.append(fileBytes, "file", "report.report.docx");
                },
                server.url("/index.php/convert").toString(), HTTPMethod(method))
            .responseJSON([&](const DataResponse<QJsonValue>& r) { reply = r; });
        // QTRY_VERIFY runs the event loop until the handler has stored the reply or the default
        // timeout passes.
        QTRY_VERIFY(reply.has_value());
        QVERIFY(!reply->error);
        QCOMPARE(reply->value->toObject().value("ok").toBool(), true);

        QCOMPARE(server.requests().size(), 1);
        const TestSupport::HTTPRequest& request = server.requests().first();
        QCOMPARE(request.method, verb);
        QCOMPARE(request.path, QByteArray("/index.php/convert"));
        QVERIFY(request.headers.value("content-type").startsWith("multipart/form-data; boundary="));
        // Splits the recorded body on the boundary from the request's content-type.
        const auto parts = LocalHTTPServer::formParts(request);
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts[0].headers.value("content-disposition"), QByteArray(R"(form-data; name="count")"));
        QCOMPARE(parts[0].body, QByteArray("7"));
        QCOMPARE(parts[1].headers.value("content-disposition"),
                 QByteArray(R"(form-data; name="file"; filename="report.report.docx")"));
        QVERIFY(!parts[1].headers.contains("content-type"));
        QCOMPARE(parts[1].body, fileBytes);
    }

    // A quote becomes %22 and CR and LF become %0D and %0A, so a name cannot close the quoted
    // value or start a new header line. Non-ASCII characters stay as raw UTF-8 bytes.
    void namesCannotBreakThePartHeader_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("disposition");
        QTest::newRow("plain") << "a.b.a.b.txt" << QByteArray(R"(form-data; name="file"; filename="a.b.a.b.txt")");
        QTest::newRow("quote and line breaks")
            << "x\"; name=\"evil\r\nX-Injected: 1"
            << QByteArray(R"(form-data; name="file"; filename="x%22; name=%22evil%0D%0AX-Injected: 1")");
        QTest::newRow("non-ASCII as UTF-8")
            << QString::fromUtf8("Résumé.Résumé.doc")
            << QByteArray("form-data; name=\"file\"; filename=\"R\xc3\xa9sum\xc3\xa9.R\xc3\xa9sum\xc3\xa9.doc\"");
    }
    void namesCannotBreakThePartHeader() {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, disposition);
        // The second field becomes name and the third filename, as the expected strings show.
        QCOMPARE(MultipartFormData::contentDisposition({"", "file", fileName, ""}), disposition);
    }

    // Each row gives the error expected from responseJSON and from responseDecodable on the same
    // reply. For example, "top-level scalar" parses as JSON but fails decoding, and the HTML 502
    // fails both as non-JSON. A 500 passes unless validate() is called, and then both report
    // unacceptableStatusCode.
    void repliesAreReadAsJSONOrDecoded_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("validate");
        QTest::addColumn<int>("jsonError");    // -1: none
        QTest::addColumn<int>("decodeError");  // -1: none
        const int none = -1;
        const int notJSON = int(NetworkError::Code::jsonSerializationFailed);
        const int shape = int(NetworkError::Code::decodingFailed);
        const int status = int(NetworkError::Code::unacceptableStatusCode);
        QTest::newRow("object") << 200 << QByteArray(R"({"text":"hi","extra":1})") << false << none << none;
        QTest::newRow("top-level scalar") << 200 << QByteArray("true") << false << none << shape;
        QTest::newRow("missing key") << 200 << QByteArray(R"({"other":"hi"})") << false << none << shape;
        QTest::newRow("wrong type") << 200 << QByteArray(R"({"text":5})") << false << none << shape;
        QTest::newRow("html page") << 502 << QByteArray("<html>Bad gateway</html>") << false << notJSON << notJSON;
        QTest::newRow("empty body") << 200 << QByteArray() << false << notJSON << notJSON;
        QTest::newRow("500 unvalidated") << 500 << QByteArray(R"({"text":"hi"})") << false << none << none;
        QTest::newRow("500 validated") << 500 << QByteArray(R"({"text":"hi"})") << true << status << status;
    }
    void repliesAreReadAsJSONOrDecoded() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, validate);
        QFETCH(int, jsonError);
        QFETCH(int, decodeError);
        LocalHTTPServer server;
        server.answer(HTTPReply{status, "application/json", body, false});
        HTTPClient client;
        std::optional<DataResponse<QJsonValue>> json;
        std::optional<DataResponse<Greeting>> decoded;
        DataRequest& request =
            client.upload([](MultipartFormData& form) { form.append("x", "file", "x.x"); }, server.url("/").toString());
        // Called before any handler is attached, so both handlers see the status check.
        if (validate) request.validate();
        request.responseJSON([&](const DataResponse<QJsonValue>& r) { json = r; })
            .responseDecodable<Greeting>([&](const DataResponse<Greeting>& r) { decoded = r; });
        // Only the decoding handler is waited for. The JSON handler, attached first, is expected
        // to have run by then.
        QTRY_VERIFY(decoded.has_value());
        QVERIFY(json.has_value());
        // Every row gets an HTTP response, so the status is present even when parsing fails.
        QCOMPARE(json->response->statusCode, status);
        QCOMPARE(json->error ? int(json->error->code()) : -1, jsonError);
        QCOMPARE(decoded->error ? int(decoded->error->code()) : -1, decodeError);
        QCOMPARE(decoded->value.has_value(), decodeError == -1);
        if (decoded->value) QCOMPARE(decoded->value->text, QString("hi"));
    }

    // A closed port gives notConnected, and a server that never answers gives timedOut. An address
    // without scheme and host, or with a non-http scheme, gives invalidURL.
    void requestsThatGetNoAnswerFail_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("useServer");
        QTest::addColumn<int>("code");
        QTest::newRow("refused") << QString("http://127.0.0.1:%1/").arg(closedPort()) << false
                                 << int(NetworkError::Code::notConnected);
        QTest::newRow("silent server") << QString() << true << int(NetworkError::Code::timedOut);
        QTest::newRow("not an address") << QString("convert") << false << int(NetworkError::Code::invalidURL);
        QTest::newRow("not http") << QString("file:///etc/passwd") << false << int(NetworkError::Code::invalidURL);
    }
    void requestsThatGetNoAnswerFail() {
        QFETCH(QString, address);
        QFETCH(bool, useServer);
        QFETCH(int, code);
        LocalHTTPServer server;
        server.answer(HTTPReply{200, "", "", true});
        HTTPClient client;
        // The 0.3 s timeout keeps the silent-server row short; the 10 s wait below leaves ample
        // margin.
        client.setTimeoutInterval(0.3);
        std::optional<DataResponse<QJsonValue>> reply;
        client
            .upload([](MultipartFormData& form) { form.append("x", "file", "x.x"); },
                    useServer ? server.url("/").toString() : address)
            .responseJSON([&](const DataResponse<QJsonValue>& r) { reply = r; });
        QTRY_VERIFY_WITH_TIMEOUT(reply.has_value(), 10000);
        QVERIFY(reply->error.has_value());
        QCOMPARE(int(reply->error->code()), code);
        // None of these failures may carry a response.
        QVERIFY(!reply->response);
    }

    void uploadProgressEndsComplete() {
        LocalHTTPServer server;
        server.answer(HTTPReply{200, "application/json", "{}", false});
        HTTPClient client;
        QList<double> fractions;
        bool done = false;
        client
            .upload([](MultipartFormData& form) { form.append(QByteArray(300000, 'a'), "file", "big.big.txt"); },
                    server.url("/").toString())
            .uploadProgress([&](double f) { fractions.append(f); })
            .response([&](const HTTPTransfer&) { done = true; });
        QTRY_VERIFY(done);
        QVERIFY(!fractions.isEmpty());
        QCOMPARE(fractions.last(), 1.0);
        for (double f : fractions) QVERIFY(f >= 0.0 && f <= 1.0);
    }

    void downloadsGoToATemporaryFile_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("200") << 200;
        QTest::newRow("404 keeps the body and the status for the caller") << 404;
    }
    // The 404 row shows that an error status does not fail a download: body and status reach the
    // caller with no error.
    void downloadsGoToATemporaryFile() {
        QFETCH(int, status);
        LocalHTTPServer server;
        const QByteArray body = "%PDF-1.4 converted";
        server.answer(HTTPReply{status, "application/pdf", body, false});
        HTTPClient client;
        auto outcome = std::make_shared<DownloadOutcome>();
        download(client, server.url("/files/out.pdf"), 5, outcome);
        QTRY_VERIFY(finished(outcome));
        QVERIFY(!outcome->error);
        QVERIFY(outcome->existedDuringCompletion);
        QCOMPARE(outcome->contents, body);
        QCOMPARE(outcome->response->statusCode, status);
        // QTRY because the file may be removed only after the handler returns.
        QTRY_VERIFY(!QFile::exists(outcome->location));
    }

    void failedDownloadsGiveNoFile_data() {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<int>("code");
        QTest::newRow("refused") << QUrl(QString("http://127.0.0.1:%1/x.pdf").arg(closedPort()))
                                 << int(NetworkError::Code::notConnected);
        QTest::newRow("silent server") << QUrl() << int(NetworkError::Code::timedOut);
        QTest::newRow("relative address") << QUrl("x.pdf") << int(NetworkError::Code::invalidURL);
    }
    void failedDownloadsGiveNoFile() {
        QFETCH(QUrl, url);
        QFETCH(int, code);
        LocalHTTPServer server;
        server.answer(HTTPReply{200, "", "", true});
        HTTPClient client;
        auto outcome = std::make_shared<DownloadOutcome>();
        // An empty URL in the row selects the local silent server, whose port is known only once
        // it runs.
        download(client, url.isEmpty() ? server.url("/x.pdf") : url, 0.3, outcome);
        QTRY_VERIFY_WITH_TIMEOUT(finished(outcome), 10000);
        QVERIFY(outcome->location.isEmpty());
        QVERIFY(outcome->error.has_value());
        QCOMPARE(int(outcome->error->code()), code);
    }

    // Every row: the limits are 256 KB for replies and downloads and the deadline 1 s, the stall
    // timeout far away; what the server sends must end the transfer with the code, well before
    // the stall timeout, with no body kept and no file left.
    void transfersAreHeldToTheirLimits_data() {
        QTest::addColumn<bool>("isDownload");
        QTest::addColumn<HTTPReply>("reply");
        QTest::addColumn<int>("code");  // -1: success
        const int tooLarge = int(NetworkError::Code::tooLarge);
        const int timedOut = int(NetworkError::Code::timedOut);
        // Opens a JSON string and then repeats kChunk, so only the size limit can end it.
        const HTTPReply endless{200, "application/json", "{\"a\":\"", false, kChunk};
        // Declares 10 GiB, qint64(10) << 30 bytes, far above the 256 KiB limit.
        const HTTPReply lying{200, "application/json", "{", false, "x", 200, qint64(10) << 30};
        const HTTPReply trickle{200, "application/json", "{", false, "123456789", 100};
        // Two quotes around kLimit - 2 bytes make exactly 262144 bytes. The next reply has one
        // byte more, 262145, and must fail.
        const HTTPReply atTheLimit{200, "application/json", "\"" + QByteArray(kLimit - 2, 'x') + "\""};
        const HTTPReply overTheLimit{200, "application/json", "\"" + QByteArray(kLimit - 1, 'x') + "\""};
        for (const bool isDownload : {false, true}) {
            const char* kind = isDownload ? "download" : "reply";
            QTest::addRow("%s without end", kind) << isDownload << endless << tooLarge;
            QTest::addRow("%s declaring more than allowed", kind) << isDownload << lying << tooLarge;
            QTest::addRow("%s trickling past the deadline", kind) << isDownload << trickle << timedOut;
            QTest::addRow("%s one byte over the limit", kind) << isDownload << overTheLimit << tooLarge;
            QTest::addRow("%s at the limit", kind) << isDownload << atTheLimit << -1;
        }
    }
    void transfersAreHeldToTheirLimits() {
        QFETCH(bool, isDownload);
        QFETCH(HTTPReply, reply);
        QFETCH(int, code);
        // The stall timeout is 60 s and the wait 5 s, so any failure seen here comes from the
        // lowered limits.
        const LoweredLimits limits(kLimit, kLimit, 1);
        LocalHTTPServer server;
        server.answer(reply);
        HTTPClient client;
        client.setTimeoutInterval(60);
        std::optional<NetworkError> error;
        QByteArray body;
        if (isDownload) {
            auto outcome = std::make_shared<DownloadOutcome>();
            download(client, server.url("/out.pdf"), 60, outcome);
            QTRY_VERIFY_WITH_TIMEOUT(finished(outcome), 5000);
            error = outcome->error;
            body = outcome->contents;
            // A failed download must report no location, and a successful one must report one.
            QCOMPARE(outcome->location.isEmpty(), code != -1);
        } else {
            std::optional<DataResponse<QJsonValue>> json;
            client.upload([](MultipartFormData& form) { form.append("x", "file", "x.x"); }, server.url("/").toString())
                .responseJSON([&](const DataResponse<QJsonValue>& r) { json = r; });
            QTRY_VERIFY_WITH_TIMEOUT(json.has_value(), 5000);
            error = json->error;
            body = json->data;
            // A reply stopped by a limit carries no response.
            QCOMPARE(json->response.has_value(), code == -1);
        }
        QCOMPARE(error ? int(error->code()) : -1, code);
        // A success keeps exactly kLimit bytes, and a failure keeps none.
        QCOMPARE(body.size(), code == -1 ? kLimit : 0);
        // QTRY because temporary files may be removed after the handler has run.
        QTRY_VERIFY(downloadFilesLeft().isEmpty());
    }

    void aFailedWriteEndsTheDownloadAtOnce() {
        // A 1 GiB download limit and a 60 s deadline cannot end this transfer. Only the 128 KiB
        // file-size limit below can, when a write fails with EFBIG.
        const LoweredLimits limits(kLimit, qint64(1) << 30, 60);
        LocalHTTPServer server;
        server.answer(HTTPReply{200, "application/pdf", "%PDF-", false, kChunk});
        HTTPClient client;
        auto outcome = std::make_shared<DownloadOutcome>();
        {
            // The block restores the file-size limit before the assertions, even when the wait
            // fails.
            const FileSizeLimit fileSize(128 * 1024);
            download(client, server.url("/out.pdf"), 60, outcome);
            QTRY_VERIFY_WITH_TIMEOUT(finished(outcome), 5000);
        }
        QVERIFY(outcome->error);
        QCOMPARE(int(outcome->error->code()), int(NetworkError::Code::fileWriteFailed));
        QVERIFY(outcome->location.isEmpty());
        QTRY_VERIFY(downloadFilesLeft().isEmpty());
    }

    // Required getters throw DecodingError for a wrong type, null or absent key. optionalString
    // returns nothing for null or absent keys but throws for a wrong type. parse accepts
    // surrounding blanks and rejects trailing content such as ", 2".
    void jsonFieldsAreReadStrictly() {
        const QJsonObject object{{"s", "x"}, {"b", false}, {"n", QJsonValue::Null}, {"o", QJsonObject{}}};
        QCOMPARE(JSONDecoding::string(object, "s"), QString("x"));
        QCOMPARE(JSONDecoding::boolean(object, "b"), false);
        QVERIFY(!JSONDecoding::optionalString(object, "n"));
        QVERIFY(!JSONDecoding::optionalString(object, "absent"));
        QVERIFY_THROWS_EXCEPTION(DecodingError, JSONDecoding::boolean(object, "s"));
        QVERIFY_THROWS_EXCEPTION(DecodingError, JSONDecoding::string(object, "n"));
        QVERIFY_THROWS_EXCEPTION(DecodingError, JSONDecoding::optionalString(object, "b"));
        QVERIFY_THROWS_EXCEPTION(DecodingError, JSONDecoding::object(object, "absent"));
        QCOMPARE(JSONDecoding::describe(JSONDecoding::parse(" 0.5 ").value()), QString("0.5"));
        QVERIFY(!JSONDecoding::parse("1, 2"));
    }
};

TAVRICK_TEST_MAIN(HTTPClientTest)
#include "test_http_client.moc"
