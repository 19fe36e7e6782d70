#pragma once

#include <QObject>
#include <QPointer>
#include <QTemporaryFile>

#include "platform/net/HTTPClient.h"

class QNetworkReply;

// One download of the HTTP client: the body is written to a temporary file as it arrives, and
// the completion runs on the global queue once the reply has ended. Deletes itself.
class DownloadTask : public QObject {
    Q_OBJECT

public:
    static void start(QNetworkAccessManager* manager, const QUrl& url, double timeoutSeconds,
                      HTTPClient::DownloadCompletion completion);

private:
    DownloadTask(QNetworkReply* reply, HTTPClient::DownloadCompletion completion);
    void writeAvailable();
    void finish();
    static void complete(const QString& location, const std::optional<HTTPURLResponse>& response,
                         const std::optional<NetworkError>& error, HTTPClient::DownloadCompletion completion);

    QNetworkReply* reply_;
    QTemporaryFile file_;
    bool writeFailed_ = false;
    HTTPClient::DownloadCompletion completion_;
};
