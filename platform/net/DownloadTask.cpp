/*
 * Streams a GET reply into a QTemporaryFile under a TransferBudget and hands the file's path, or
 * an error, to a completion on the global dispatch queue. start() rejects a bad URL before any
 * request exists. Otherwise the task is parented to the network manager and takes ownership of the
 * reply. Each readyRead writes the bytes the budget accepts. finish() drains what is left and
 * flushes, lets the budget's failure override the reply's own result, then closes the file and
 * calls complete(), which runs the completion and only then removes the file on the worker.
 */
#include "platform/net/DownloadTask.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "platform/foundation/Dispatch.h"

namespace {

NetworkError writeFailure(const QString& reason) {
    return NetworkError(NetworkError::Code::fileWriteFailed,
                        QStringLiteral("The download could not be written to a temporary file: %1").arg(reason));
}

}  // namespace

void DownloadTask::start(QNetworkAccessManager* manager, const QUrl& url, double timeoutSeconds,
                         const HTTPLimits& limits, HTTPClient::DownloadCompletion completion) {
    // A relative or unparseable URL still reaches its completion, asynchronously through
    // complete(), with invalidURL and no file.
    if (!url.isValid() || url.isRelative()) {
        complete({}, std::nullopt,
                 NetworkError(NetworkError::Code::invalidURL,
                              QStringLiteral("\"%1\" is not a valid address.").arg(url.toString())),
                 std::move(completion));
        return;
    }
    QNetworkRequest request(url);
    // Seconds become milliseconds (2.5 gives 2500); Qt ends the reply when no data has moved for
    // that long.
    request.setTransferTimeout(int(timeoutSeconds * 1000));
    // The task is not stored anywhere; its parent, the manager, holds it until finish() deletes
    // it.
    new DownloadTask(manager->get(request), limits, std::move(completion));
}

DownloadTask::DownloadTask(QNetworkReply* reply, const HTTPLimits& limits, HTTPClient::DownloadCompletion completion)
    : QObject(reply->manager()),
      reply_(reply),
      budget_(new TransferBudget(reply, limits.downloadBytes, limits.deadlineSeconds)),
      completion_(std::move(completion)) {
    reply->setParent(this);
    file_.setFileTemplate(QDir::tempPath() + QLatin1Char('/') + QCoreApplication::applicationName() +
                          QStringLiteral("-download-XXXXXX"));
    // The file is removed after the completion has run, on the worker; the object only writes it.
    file_.setAutoRemove(false);
    connect(reply, &QNetworkReply::readyRead, this, &DownloadTask::writeAvailable);
    connect(reply, &QNetworkReply::finished, this, &DownloadTask::finish);
    // When the file cannot be opened the budget fails at once, so writeAvailable drops every chunk
    // and finish reports fileWriteFailed.
    if (!file_.open()) budget_->fail(writeFailure(file_.errorString()));
}

void DownloadTask::writeAvailable() {
    if (!reply_->isOpen() || budget_->failure()) return;
    const QByteArray chunk = reply_->readAll();
    if (!budget_->take(chunk.size())) return;
    // After a short write the failure is recorded, and writeAvailable returns early for every
    // later chunk.
    if (file_.write(chunk) != chunk.size()) budget_->fail(writeFailure(file_.errorString()));
}

void DownloadTask::finish() {
    writeAvailable();
    // The flush is skipped once a failure is recorded, so the first reason is the one reported.
    if (!budget_->failure() && !file_.flush()) budget_->fail(writeFailure(file_.errorString()));
    HTTPTransfer transfer = HTTPTransfer::fromFinishedReply(reply_);
    if (budget_->failure()) transfer.error = budget_->failure();
    const QString location = file_.fileName();
    file_.close();
    if (transfer.error) {
        // On error the partial file is removed here, because the completion gets no location.
        if (!location.isEmpty()) QFile::remove(location);
        complete({}, std::nullopt, transfer.error, std::move(completion_));
    } else {
        complete(location, transfer.response, std::nullopt, std::move(completion_));
    }
    deleteLater();
}

void DownloadTask::complete(const QString& location, const std::optional<HTTPURLResponse>& response,
                            const std::optional<NetworkError>& error, HTTPClient::DownloadCompletion completion) {
    // The lambda holds its own copies, so it does not depend on this task, which is deleted by
    // then. The file is removed as soon as the completion returns, so the completion must read or
    // move the file before it returns.
    DispatchQueue::global().async([location, response, error, completion] {
        if (completion) completion(location, response, error);
        if (!location.isEmpty()) QFile::remove(location);
    });
}
