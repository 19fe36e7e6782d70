#pragma once

#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

#include "platform/net/HTTPLimits.h"
#include "platform/net/HTTPTransfer.h"
#include "platform/net/JSONDecoding.h"

class QNetworkReply;
class TransferBudget;

// One request of the HTTP client. Handlers are attached in the turn that made the request and
// run on the main thread: progress while the body goes out, the response handlers once it has
// finished, in the order attached. The reply body is kept in memory up to the limits' reply
// bytes and the transfer ends at their deadline: past either the request ends with an error
// (tooLarge, timedOut) and no body. The request deletes itself after the last handler.
class DataRequest : public QObject {
    Q_OBJECT

public:
    using ProgressHandler = std::function<void(double fractionCompleted)>;
    using TransferHandler = std::function<void(const HTTPTransfer& transfer)>;

    // Makes an answer outside 200-299 an error (unacceptableStatusCode) for every handler.
    DataRequest& validate();

    // The fraction of the body sent so far, 0 to 1.
    DataRequest& uploadProgress(ProgressHandler handler);

    DataRequest& response(TransferHandler handler);

    // The body parsed as JSON, a top-level scalar allowed.
    DataRequest& responseJSON(std::function<void(const DataResponse<QJsonValue>&)> handler);

    // The body decoded by Decodable::decode(const QJsonValue&), which throws DecodingError.
    template <class Decodable>
    DataRequest& responseDecodable(std::function<void(const DataResponse<Decodable>&)> handler) {
        return response([handler](const HTTPTransfer& transfer) {
            const DataResponse<QJsonValue> json = jsonResponse(transfer);
            DataResponse<Decodable> decoded{json.response, json.data, std::nullopt, json.error};
            if (json.value) {
                try {
                    decoded.value = Decodable::decode(*json.value);
                } catch (const DecodingError& error) {
                    decoded.error = NetworkError(NetworkError::Code::decodingFailed, error.description());
                }
            }
            handler(decoded);
        });
    }

    static DataResponse<QJsonValue> jsonResponse(const HTTPTransfer& transfer);

private:
    friend class HTTPClient;
    explicit DataRequest(QObject* parent);
    void track(QNetworkReply* reply, const HTTPLimits& limits);
    void finish(HTTPTransfer transfer);

    bool validates_ = false;
    QByteArray body_;
    QList<ProgressHandler> progressHandlers_;
    QList<TransferHandler> transferHandlers_;
};
