/*
 * Collects one request's handlers, reads the reply body into memory under a TransferBudget, and
 * hands a single HTTPTransfer to every response handler before the request deletes itself. The
 * builder calls only set a flag or append to a list. The lists are read when upload progress
 * arrives and again in finish(), so a handler attached after one of those moments misses it. On
 * the reply's finished signal the remaining bytes are read. A budget failure then becomes an error
 * transfer with no body; otherwise the collected body is moved into the transfer, and finish()
 * applies validation before calling the handlers in the order they were attached.
 */
#include "platform/net/DataRequest.h"

#include <QNetworkReply>
#include <utility>

#include "platform/net/TransferBudget.h"

DataRequest::DataRequest(QObject* parent) : QObject(parent) {}

DataRequest& DataRequest::validate() {
    validates_ = true;
    return *this;
}

DataRequest& DataRequest::uploadProgress(ProgressHandler handler) {
    progressHandlers_.append(std::move(handler));
    return *this;
}

DataRequest& DataRequest::response(TransferHandler handler) {
    transferHandlers_.append(std::move(handler));
    return *this;
}

DataRequest& DataRequest::responseJSON(std::function<void(const DataResponse<QJsonValue>&)> handler) {
    return response([handler](const HTTPTransfer& transfer) { handler(jsonResponse(transfer)); });
}

// A transport error passes through without parsing. Otherwise a body that does not parse, an empty
// one included, becomes jsonSerializationFailed with the parser's reason; response and data are
// kept in both cases.
DataResponse<QJsonValue> DataRequest::jsonResponse(const HTTPTransfer& transfer) {
    DataResponse<QJsonValue> json{transfer.response, transfer.data, std::nullopt, transfer.error};
    if (json.error) return json;
    QString reason;
    json.value = JSONDecoding::parse(transfer.data, &reason);
    if (!json.value) json.error = NetworkError(NetworkError::Code::jsonSerializationFailed, reason);
    return json;
}

void DataRequest::track(QNetworkReply* reply, const HTTPLimits& limits) {
    // Parenting the reply to the request means it is destroyed by the request's deleteLater.
    reply->setParent(this);
    auto* budget = new TransferBudget(reply, limits.replyBytes, limits.deadlineSeconds);
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
        // A total of zero or less (unknown or empty body) reports nothing, which also keeps the
        // division from running on zero.
        if (total <= 0) return;
        const double fraction = double(sent) / double(total);
        for (const ProgressHandler& handler : progressHandlers_) handler(fraction);
    });
    const auto readAvailable = [this, reply, budget] {
        if (!reply->isOpen() || budget->failure()) return;
        const QByteArray chunk = reply->readAll();
        // A chunk is appended only when the budget accepts its size.
        if (budget->take(chunk.size())) body_ += chunk;
    };
    connect(reply, &QNetworkReply::readyRead, this, readAvailable);
    connect(reply, &QNetworkReply::finished, this, [this, reply, budget, readAvailable] {
        // Reading once more here picks up bytes that arrived without a further readyRead.
        readAvailable();
        if (budget->failure()) {
            finish(HTTPTransfer{std::nullopt, {}, budget->failure()});
            return;
        }
        HTTPTransfer transfer = HTTPTransfer::fromFinishedReply(reply);
        // std::exchange leaves body_ empty.
        transfer.data = std::exchange(body_, {});
        finish(std::move(transfer));
    });
}

void DataRequest::finish(HTTPTransfer transfer) {
    // Only a transfer that has a response and no error is checked; a 404, for example, gets
    // "Response status code was unacceptable: 404."
    if (validates_ && !transfer.error && transfer.response && !transfer.response->isSuccessful()) {
        transfer.error = NetworkError(
            NetworkError::Code::unacceptableStatusCode,
            QStringLiteral("Response status code was unacceptable: %1.").arg(transfer.response->statusCode));
    }
    for (const TransferHandler& handler : transferHandlers_) handler(transfer);
    // Deletion is deferred so that handlers can still use the request while they run.
    deleteLater();
}
