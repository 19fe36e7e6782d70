#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

#include "platform/net/NetworkError.h"

// Reading JSON replies. Parsing allows a scalar at the top level; the field readers throw
// DecodingError for a missing key or a value of another JSON type.
namespace JSONDecoding {

// The value of a JSON text, or nullopt (with a reason in error) when data is not one JSON value.
std::optional<QJsonValue> parse(const QByteArray& data, QString* error = nullptr);

// The text form of a value as the console shows it (compact JSON; strings without quotes).
QString describe(const QJsonValue& value);

QJsonObject object(const QJsonValue& value);
QJsonObject object(const QJsonObject& container, const QString& key);
bool boolean(const QJsonObject& container, const QString& key);
QString string(const QJsonObject& container, const QString& key);
// Absent or null gives nullopt.
std::optional<QString> optionalString(const QJsonObject& container, const QString& key);

}  // namespace JSONDecoding
