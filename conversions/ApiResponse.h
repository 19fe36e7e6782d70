#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

// "data" of the conversion reply: where the converted PDF can be fetched.
struct DataClass {
    QString url;

    static DataClass decode(const QJsonValue& value);
};

// The conversion server's JSON reply. Keys are the field names; other keys are ignored. decode()
// throws DecodingError for a missing required key or a value of another JSON type.
struct ApiResponse {
    bool status = false;
    std::optional<QString> error;
    QString message;
    DataClass data;

    static ApiResponse decode(const QJsonValue& value);
};
