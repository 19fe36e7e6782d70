/*
 * Turns a finished QNetworkReply into an HTTPTransfer and keeps transport failures apart from HTTP
 * answers of any status. A transport failure gets a NetworkError code and no response. Anything
 * else becomes a response with the URL, the status code and the bare MIME type; reading the body
 * is left to the caller.
 */
#include "platform/net/HTTPTransfer.h"

#include <QNetworkReply>

namespace {

// Errors Qt reports for an HTTP answer that did arrive (4xx, 5xx) are not transport failures.
bool isHTTPStatusError(QNetworkReply::NetworkError code) {
    // Relies on the numbering of Qt's enumerators: the content errors form one contiguous range
    // and the server errors another.
    return (code >= QNetworkReply::ContentAccessDenied && code <= QNetworkReply::UnknownContentError) ||
           (code >= QNetworkReply::InternalServerError && code <= QNetworkReply::UnknownServerError);
}

NetworkError::Code transportErrorCode(QNetworkReply::NetworkError code) {
    switch (code) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError: return NetworkError::Code::notConnected;
    // A transfer timeout ends the reply as cancelled; nothing else cancels one here.
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: return NetworkError::Code::timedOut;
    default: return NetworkError::Code::transferFailed;
    }
}

}  // namespace

HTTPTransfer HTTPTransfer::fromFinishedReply(QNetworkReply* reply) {
    HTTPTransfer transfer;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError code = reply->error();
    if (code != QNetworkReply::NoError && !isHTTPStatusError(code)) {
        const NetworkError::Code reason = transportErrorCode(code);
        transfer.error =
            NetworkError(reason, reason == NetworkError::Code::timedOut ? QStringLiteral("The request timed out.")
                                                                        : reply->errorString());
        return transfer;
    }
    // A reply without a status attribute, such as one for a file: URL, ends with neither a
    // response nor an error.
    if (status.isValid()) {
        transfer.response = HTTPURLResponse{
            reply->url(), status.toInt(),
            reply->header(QNetworkRequest::ContentTypeHeader).toString().section(QLatin1Char(';'), 0, 0).trimmed()};
    }
    return transfer;
}
