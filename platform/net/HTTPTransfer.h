#pragma once

#include <QByteArray>
#include <optional>

#include "platform/net/HTTPURLResponse.h"
#include "platform/net/NetworkError.h"

class QNetworkReply;

// What a finished request brought back. An HTTP answer of any status is a response, not an
// error; error is set only when no complete answer arrived (or the request was refused before
// it went out).
struct HTTPTransfer {
    std::optional<HTTPURLResponse> response;
    QByteArray data;
    std::optional<NetworkError> error;

    // The response and transport error of a finished reply (its body is left to the caller).
    static HTTPTransfer fromFinishedReply(QNetworkReply* reply);
};

// A finished transfer read as Value: value on success, error otherwise.
template <class Value>
struct DataResponse {
    std::optional<HTTPURLResponse> response;
    QByteArray data;
    std::optional<Value> value;
    std::optional<NetworkError> error;
};
