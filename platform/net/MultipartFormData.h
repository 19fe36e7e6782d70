#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QHttpMultiPart;
class QObject;

// The parts of a "multipart/form-data" body (RFC 7578), in the order appended. The client picks
// the boundary and writes the parts' headers.
class MultipartFormData {
public:
    struct BodyPart {
        QByteArray data;
        QString name;
        QString fileName;  // empty: no filename parameter
        QString mimeType;  // empty: no Content-Type header for the part
    };

    void append(const QByteArray& data, const QString& name, const QString& fileName = {},
                const QString& mimeType = {});

    const QList<BodyPart>& bodyParts() const { return parts_; }

    // The Content-Disposition value of a part: names in UTF-8, with '"', CR and LF
    // percent-encoded so that a name can never end the parameter or the header line.
    static QByteArray contentDisposition(const BodyPart& part);

    // The body as Qt sends it; the part bytes are shared, not copied.
    QHttpMultiPart* makeMultiPart(QObject* parent) const;

private:
    QList<BodyPart> parts_;
};
