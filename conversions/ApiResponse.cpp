/*
 * Decodes the conversion server's JSON reply field by field through the JSONDecoding helpers,
 * handing the nested "data" object to DataClass.
 */
#include "conversions/ApiResponse.h"

#include "platform/net/JSONDecoding.h"

DataClass DataClass::decode(const QJsonValue& value) {
    return DataClass{JSONDecoding::string(JSONDecoding::object(value), QStringLiteral("url"))};
}

ApiResponse ApiResponse::decode(const QJsonValue& value) {
    const QJsonObject object = JSONDecoding::object(value);
    ApiResponse response;
    response.status = JSONDecoding::boolean(object, QStringLiteral("status"));
    // "error" is read as optional; the other three keys are read as required.
    response.error = JSONDecoding::optionalString(object, QStringLiteral("error"));
    response.message = JSONDecoding::string(object, QStringLiteral("message"));
    response.data = DataClass::decode(JSONDecoding::object(object, QStringLiteral("data")));
    return response;
}
