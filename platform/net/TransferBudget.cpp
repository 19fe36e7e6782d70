/*
 * Holds one reply to a byte limit and a deadline. The declared Content-Length is checked when
 * headers arrive, take counts bytes as the owner reads them, and a single-shot timer fires at the
 * deadline. Every path goes through fail, which keeps the first reason and aborts the reply if it
 * is still running.
 */
#include "platform/net/TransferBudget.h"

#include <QNetworkReply>
#include <QTimer>

namespace {

// Qt reads ahead at most this much of a body the owner has not taken yet.
constexpr qint64 kReadAhead = 1 << 20;

NetworkError tooLarge(qint64 limit) {
    return NetworkError(NetworkError::Code::tooLarge,
                        QStringLiteral("The answer is larger than the %1 bytes allowed.").arg(limit));
}

}  // namespace

TransferBudget::TransferBudget(QNetworkReply* reply, qint64 byteLimit, double deadlineSeconds)
    : QObject(reply), reply_(reply), byteLimit_(byteLimit) {
    reply->setReadBufferSize(kReadAhead);
    connect(reply, &QNetworkReply::metaDataChanged, this, &TransferBudget::checkDeclaredLength);
    auto* deadline = new QTimer(this);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this, [this, deadlineSeconds] {
        fail(NetworkError(NetworkError::Code::timedOut,
                          QStringLiteral("The transfer did not finish within %1 s.").arg(deadlineSeconds)));
    });
    // Seconds become milliseconds, clamped to int's range: 30 s starts a 30000 ms timer.
    deadline->start(int(std::min(deadlineSeconds * 1000, double(std::numeric_limits<int>::max()))));
}

bool TransferBudget::take(qint64 bytes) {
    taken_ += bytes;
    // With a limit of 100 and 60 already taken, take(50) reaches 110, fails and returns false;
    // every later call also returns false.
    if (taken_ > byteLimit_) fail(tooLarge(byteLimit_));
    return !failure_;
}

void TransferBudget::fail(const NetworkError& error) {
    if (failure_) return;
    // Stored before the abort, so anything the abort triggers already finds the reason in
    // failure().
    failure_ = error;
    if (reply_->isRunning()) reply_->abort();
}

void TransferBudget::checkDeclaredLength() {
    bool known = false;
    const qint64 declared = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    // A missing header leaves known false; a length equal to the limit passes.
    if (known && declared > byteLimit_) fail(tooLarge(byteLimit_));
}
