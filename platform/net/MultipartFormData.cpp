/*
 * Builds a multipart/form-data body from an ordered list of parts. append stores each part, and
 * contentDisposition turns its name and file name into a header value. makeMultiPart hands every
 * part, in append order, to a QHttpMultiPart owned by the given parent.
 */
#include "platform/net/MultipartFormData.h"

#include <QHttpMultiPart>
#include <QNetworkRequest>

namespace {

QByteArray quotedParameterValue(const QString& value) {
    QByteArray bytes = value.toUtf8();
    // A name such as a"b becomes "a%22b", so the value cannot close its quotes early or break the
    // header line.
    bytes.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + bytes + '"';
}

}  // namespace

void MultipartFormData::append(const QByteArray& data, const QString& name, const QString& fileName,
                               const QString& mimeType) {
    parts_.append(BodyPart{data, name, fileName, mimeType});
}

QByteArray MultipartFormData::contentDisposition(const BodyPart& part) {
    QByteArray value = "form-data; name=" + quotedParameterValue(part.name);
    if (!part.fileName.isEmpty()) value += "; filename=" + quotedParameterValue(part.fileName);
    return value;
}

QHttpMultiPart* MultipartFormData::makeMultiPart(QObject* parent) const {
    auto* multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType, parent);
    for (const BodyPart& part : parts_) {
        QHttpPart httpPart;
        httpPart.setRawHeader("Content-Disposition", contentDisposition(part));
        if (!part.mimeType.isEmpty()) httpPart.setRawHeader("Content-Type", part.mimeType.toUtf8());
        httpPart.setBody(part.data);
        multiPart->append(httpPart);
    }
    return multiPart;
}
