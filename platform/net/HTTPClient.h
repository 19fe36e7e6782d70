#pragma once

#include <QObject>
#include <QUrl>
#include <functional>
#include <optional>

#include "platform/net/DataRequest.h"
#include "platform/net/MultipartFormData.h"

class QNetworkAccessManager;

enum class HTTPMethod { get, post, put, delete_ };

// The HTTP client over QNetworkAccessManager: multipart uploads with JSON replies, and downloads
// into a temporary file. Used from the main thread; handlers and completions are called as
// documented per call. Each request gives up when nothing has moved for timeoutInterval seconds,
// and holds to the HTTPLimits of the moment it starts (reply or download bytes, deadline).
class HTTPClient : public QObject {
    Q_OBJECT

public:
    explicit HTTPClient(QObject* parent = nullptr);

    // The application's client (made on first use, owned by the application object).
    static HTTPClient& shared();

    double timeoutInterval() const { return timeoutInterval_; }
    void setTimeoutInterval(double seconds) { timeoutInterval_ = seconds; }

    using FormBuilder = std::function<void(MultipartFormData& form)>;

    // Sends a multipart form to urlText. The builder runs on the main queue after this call
    // returns (so handlers attached now see everything) and only fills the form it is given.
    // No header of the caller's: Qt writes the multipart content type with its boundary.
    DataRequest& upload(FormBuilder buildForm, const QString& urlText, HTTPMethod method = HTTPMethod::post);

    // Called once the download has ended, on a worker thread. location is the temporary file
    // holding the body (any status), removed when the completion returns; it is empty when error
    // is set. response is absent for an address that is not HTTP.
    using DownloadCompletion =
        std::function<void(const QString& location, const std::optional<HTTPURLResponse>& response,
                           const std::optional<NetworkError>& error)>;

    // Downloads url, giving up after timeoutSeconds without progress. A body above the download
    // byte limit (declared or delivered), the deadline passing, or a failed write to the
    // temporary file ends the transfer at once with an error (tooLarge, timedOut,
    // fileWriteFailed), and the temporary file is removed.
    void download(const QUrl& url, double timeoutSeconds, DownloadCompletion completion);

private:
    QNetworkAccessManager* manager_;
    double timeoutInterval_ = 60;
};

// "GET", "POST", "PUT", "DELETE".
QByteArray httpVerb(HTTPMethod method);
