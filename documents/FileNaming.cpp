#include "documents/FileNaming.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/DateFormatter.h"

namespace {

const QString kPdfPrefix = QStringLiteral("PDF");

QString prefixedStem(const QString& prefix, const QDateTime& now) {
    return NSLocalizedString(prefix) + QLatin1Char(' ') + fileNameTimestamp(now);
}

}  // namespace

QString fileNameTimestamp(const QDateTime& now) {
    return DateFormatter(QStringLiteral("dd:MM:yyyy HH:mm:ss")).stringFromDate(now);
}

QString fileName(const QString& prefix, const QString& fileExtension, const QDateTime& now) {
    return prefixedStem(prefix, now) + fileExtension;
}

QString pdfFileName(const QDateTime& now) {
    return fileName(kPdfPrefix, QStringLiteral(".pdf"), now);
}

QString pdfFileName(int index, const QDateTime& now) {
    return prefixedStem(kPdfPrefix, now) + QLatin1Char('-') + QString::number(index) + QStringLiteral(".pdf");
}
