/*
 * Parses a reply body into one JSON value and provides typed accessors that throw DecodingError
 * naming the key when a value is missing or has the wrong type. required() keeps an absent key
 * apart from a present one with the wrong type. optionalString() treats absent and null alike.
 * describe() renders any value as text, and strings are returned without their quotes.
 */
#include "platform/net/JSONDecoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace JSONDecoding {

namespace {

QJsonValue required(const QJsonObject& container, const QString& key) {
    // Only presence is checked here: a key holding null passes, and the caller's type check then
    // rejects it.
    if (!container.contains(key)) throw DecodingError(QStringLiteral("No value for the key \"%1\".").arg(key));
    return container.value(key);
}

DecodingError typeMismatch(const QString& key, const char* expected) {
    return DecodingError(QStringLiteral("The value of \"%1\" is not %2.").arg(key, QLatin1String(expected)));
}

}  // namespace

std::optional<QJsonValue> parse(const QByteArray& data, QString* error) {
    // QJsonDocument reads only objects and arrays; a one-element array admits any value.
    QJsonParseError parseError{};
    // Body 42 becomes [42] and yields 42. Body 1,2 becomes [1,2] with two elements and is
    // rejected. An empty body becomes [] with no elements and is rejected.
    const QJsonDocument document = QJsonDocument::fromJson('[' + data + ']', &parseError);
    if (parseError.error == QJsonParseError::NoError && document.array().size() == 1) return document.array().first();
    // A reason is written only when a pointer is given; a whitespace-only body counts as empty.
    if (error) {
        *error = data.trimmed().isEmpty() ? QStringLiteral("The reply is empty, not JSON.")
                                          : QStringLiteral("The reply is not JSON: %1.").arg(parseError.errorString());
    }
    return std::nullopt;
}

QString describe(const QJsonValue& value) {
    if (value.isString()) return value.toString();
    if (value.isObject()) return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray()) return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    // A scalar is serialized inside an array and the outer brackets are cut off, so true becomes
    // "[true]" and then "true".
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

QJsonObject object(const QJsonValue& value) {
    if (!value.isObject()) throw DecodingError(QStringLiteral("The reply is not a JSON object."));
    return value.toObject();
}

QJsonObject object(const QJsonObject& container, const QString& key) {
    const QJsonValue value = required(container, key);
    if (!value.isObject()) throw typeMismatch(key, "an object");
    return value.toObject();
}

bool boolean(const QJsonObject& container, const QString& key) {
    const QJsonValue value = required(container, key);
    if (!value.isBool()) throw typeMismatch(key, "a boolean");
    return value.toBool();
}

QString string(const QJsonObject& container, const QString& key) {
    const QJsonValue value = required(container, key);
    if (!value.isString()) throw typeMismatch(key, "a string");
    return value.toString();
}

std::optional<QString> optionalString(const QJsonObject& container, const QString& key) {
    const QJsonValue value = container.value(key);
    // Null is treated as absent, while any other non-string value throws.
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    if (!value.isString()) throw typeMismatch(key, "a string");
    return value.toString();
}

}  // namespace JSONDecoding
