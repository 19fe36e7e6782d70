#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "platform/net/NetworkError.h"

class QNetworkReply;

// Holds one reply to a byte limit and an overall deadline. The reply is aborted as soon as its
// declared Content-Length is above the limit, the bytes taken from it pass the limit, the
// deadline passes, or its owner calls fail(); failure() then says why (the reply's own error is
// only the abort). Lives as a child of the reply; used on the reply's thread (the main thread).
class TransferBudget : public QObject {
public:
    TransferBudget(QNetworkReply* reply, qint64 byteLimit, double deadlineSeconds);

    // Counts bytes read from the reply; false, and the reply aborted, once they pass the limit.
    bool take(qint64 bytes);
    // Ends the transfer now with error (the first failure is kept).
    void fail(const NetworkError& error);

    const std::optional<NetworkError>& failure() const { return failure_; }

private:
    void checkDeclaredLength();

    QNetworkReply* reply_;
    qint64 byteLimit_;
    qint64 taken_ = 0;
    std::optional<NetworkError> failure_;
};
