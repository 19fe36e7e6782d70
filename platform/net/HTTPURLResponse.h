#pragma once

#include <QString>
#include <QUrl>

// The head of an HTTP answer.
struct HTTPURLResponse {
    QUrl url;
    int statusCode = 0;
    QString mimeType;

    bool isSuccessful() const { return statusCode >= 200 && statusCode <= 299; }
};
