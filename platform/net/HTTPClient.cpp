/*
 * Provides the shared client and turns upload and download calls into requests on one
 * QNetworkAccessManager. upload() returns its DataRequest at once. Checking the URL, building the
 * form and sending are deferred to the main queue, so the caller can attach handlers first. The
 * deferred step holds only guarded pointers and does nothing if the request or the manager is
 * gone. download() passes everything to DownloadTask.
 */
#include "platform/net/HTTPClient.h"

#include <QCoreApplication>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include "platform/foundation/Dispatch.h"
#include "platform/net/DownloadTask.h"

QByteArray httpVerb(HTTPMethod method) {
    switch (method) {
    case HTTPMethod::get: return "GET";
    case HTTPMethod::post: return "POST";
    case HTTPMethod::put: return "PUT";
    case HTTPMethod::delete_: return "DELETE";
    }
    // Reached only for a value outside the listed enumerators, which is sent as POST.
    return "POST";
}

HTTPClient::HTTPClient(QObject* parent) : QObject(parent), manager_(new QNetworkAccessManager(this)) {}

HTTPClient& HTTPClient::shared() {
    // The QPointer turns null if the application destroys the client, and the next call makes a
    // new one.
    static QPointer<HTTPClient> client;
    if (!client) client = new HTTPClient(QCoreApplication::instance());
    return *client;
}

DataRequest& HTTPClient::upload(FormBuilder buildForm, const QString& urlText, HTTPMethod method) {
    auto* request = new DataRequest(this);
    const QPointer<DataRequest> pending(request);
    const QPointer<QNetworkAccessManager> manager(manager_);
    // The timeout and limits are taken now, so changing timeoutInterval or the info values later
    // does not affect this request.
    const int timeoutMs = int(timeoutInterval_ * 1000);
    const HTTPLimits limits = HTTPLimits::fromInfo();
    DispatchQueue::main().async([pending, manager, buildForm, urlText, method, timeoutMs, limits] {
        if (!pending || !manager) return;
        const QUrl url(urlText, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || url.host().isEmpty() ||
            (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
            pending->finish(HTTPTransfer{std::nullopt,
                                         {},
                                         NetworkError(NetworkError::Code::invalidURL,
                                                      QStringLiteral("\"%1\" is not a valid address.").arg(urlText))});
            return;
        }
        MultipartFormData form;
        if (buildForm) buildForm(form);
        QNetworkRequest networkRequest(url);
        networkRequest.setTransferTimeout(timeoutMs);
        QHttpMultiPart* body = form.makeMultiPart(nullptr);
        QNetworkReply* reply = manager->sendCustomRequest(networkRequest, httpVerb(method), body);
        // The multipart body is created without a parent and then given to the reply, so it lasts
        // as long as the send and is destroyed with the reply.
        body->setParent(reply);
        pending->track(reply, limits);
    });
    return *request;
}

void HTTPClient::download(const QUrl& url, double timeoutSeconds, DownloadCompletion completion) {
    DownloadTask::start(manager_, url, timeoutSeconds, HTTPLimits::fromInfo(), std::move(completion));
}
