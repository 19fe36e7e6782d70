#pragma once

#include <QObject>
#include <QPointer>
#include <QTemporaryFile>

#include "platform/net/HTTPClient.h"
#include "platform/net/HTTPLimits.h"
#include "platform/net/TransferBudget.h"

class QNetworkReply;

// One download of the HTTP client: the body is written to a temporary file as it arrives, and
// the completion runs on the global queue once the reply has ended. The body's size and the
// transfer's time are held to the limits; a failed write ends the transfer at once. Deletes
// itself.
class DownloadTask : public QObject {
    Q_OBJECT

public:
    static void start(QNetworkAccessManager* manager, const QUrl& url, double timeoutSeconds, const HTTPLimits& limits,
                      HTTPClient::DownloadCompletion completion);

private:
    DownloadTask(QNetworkReply* reply, const HTTPLimits& limits, HTTPClient::DownloadCompletion completion);
    void writeAvailable();
    void finish();
    static void complete(const QString& location, const std::optional<HTTPURLResponse>& response,
                         const std::optional<NetworkError>& error, HTTPClient::DownloadCompletion completion);

    QNetworkReply* reply_;
    TransferBudget* budget_;
    QTemporaryFile file_;
    HTTPClient::DownloadCompletion completion_;
};
