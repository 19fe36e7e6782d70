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
    // A batch names many files within one second: the time stamp of the last second named on
    // this thread is kept, so the formatter is built at most once per second and thread.
    struct Named {
        qint64 second = 0;
        int offsetFromUtc = 0;
        QString stamp;
    };
    thread_local Named last;
    const qint64 second = now.toSecsSinceEpoch();
    const int offset = now.offsetFromUtc();
    if (last.stamp.isEmpty() || last.second != second || last.offsetFromUtc != offset) {
        last = Named{second, offset, DateFormatter(QStringLiteral("dd:MM:yyyy HH:mm:ss")).stringFromDate(now)};
    }
    return last.stamp;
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
