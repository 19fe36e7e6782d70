#pragma once

#include <QString>
#include <QUrl>

// A PDF chosen in the lock tool: the name shown for it and the copy the tool works on.
struct PDFFile {
    PDFFile(const QString& pdfName, const QUrl& pdffileURL) : pdfName(pdfName), pdffileURL(pdffileURL) {}

    QString pdfName;
    QUrl pdffileURL;
};
