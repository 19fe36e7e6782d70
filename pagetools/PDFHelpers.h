#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class PDFDocument;

// Opening password-protected PDFs.
class PDFHelpers {
public:
    PDFHelpers() = delete;

    // The document in data, readable: as it opens when it needs no password (no encryption, or
    // an owner password only), else unlocked with password, tried as UTF-8 and, for older
    // encryption, in the legacy encodings. nullptr when data is no PDF or the password does
    // not open it.
    static std::shared_ptr<PDFDocument> openDocument(const QByteArray& data, const QString& password);
};
