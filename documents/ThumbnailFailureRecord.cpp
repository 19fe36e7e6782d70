/*
 * Keeps a failure note as one line of four space-separated numbers: size, modification time in
 * milliseconds, status and page count. write builds that line and matching parses it back.
 * matching accepts the note only while its size and time still equal the document's current
 * attributes. pathFor gives the location that the other three functions share.
 */
#include "documents/ThumbnailFailureRecord.h"

#include <QFile>

namespace {

// Caps how many bytes of a note are read, so an oversized file is never loaded whole.
constexpr qint64 kMaximumNoteSize = 256;

// The status is stored as its enum's integer value; e.g. size 2048, time 1000 ms, status value 2
// and 3 pages give "2048 1000 2 3" and a newline.
QByteArray noteText(const FileAttributes& attributes, const PDFFileSummary& reading) {
    return QByteArray::number(attributes.fileSize) + ' ' +
           QByteArray::number(attributes.fileModificationDate.toMSecsSinceEpoch()) + ' ' +
           QByteArray::number(static_cast<int>(reading.status)) + ' ' + QByteArray::number(reading.pageCount) + '\n';
}

// Gives a status only when the stored integer equals one of the four known values, so a note with
// any other status is rejected.
std::optional<PDFFileSummary::Status> statusFrom(int value) {
    switch (value) {
    case static_cast<int>(PDFFileSummary::Status::readable): return PDFFileSummary::Status::readable;
    case static_cast<int>(PDFFileSummary::Status::needsPassword): return PDFFileSummary::Status::needsPassword;
    case static_cast<int>(PDFFileSummary::Status::unreadable): return PDFFileSummary::Status::unreadable;
    case static_cast<int>(PDFFileSummary::Status::overBudget): return PDFFileSummary::Status::overBudget;
    default: return std::nullopt;
    }
}

}  // namespace

namespace ThumbnailFailureRecord {

QString pathFor(const QString& thumbnailPath) {
    QString path = thumbnailPath;
    // Example: "thumbs/a.jpg" becomes "thumbs/a.failed"; a path without ".jpg" simply gets
    // ".failed" appended.
    if (path.endsWith(QLatin1String(".jpg"))) path.chop(4);
    return path + QStringLiteral(".failed");
}

std::optional<PDFFileSummary> matching(const QString& thumbnailPath, const FileAttributes& attributes) {
    QFile note(pathFor(thumbnailPath));
    if (!note.open(QIODevice::ReadOnly)) return std::nullopt;
    // trimmed drops the trailing newline that noteText writes, so the last field parses as a
    // number.
    const QList<QByteArray> fields = note.read(kMaximumNoteSize).trimmed().split(' ');
    if (fields.size() != 4) return std::nullopt;
    bool sizeRead = false, timeRead = false, statusRead = false, countRead = false;
    const qint64 size = fields[0].toLongLong(&sizeRead);
    const qint64 modified = fields[1].toLongLong(&timeRead);
    const auto status = statusFrom(fields[2].toInt(&statusRead));
    const int pageCount = fields[3].toInt(&countRead);
    // Every field must convert, the status must be known and the page count must not be negative;
    // any failure is treated as no note.
    if (!sizeRead || !timeRead || !statusRead || !countRead || !status || pageCount < 0) return std::nullopt;
    // A size or time that differs from now means the document changed since the note, so the note
    // is stale.
    if (size != attributes.fileSize || modified != attributes.fileModificationDate.toMSecsSinceEpoch()) {
        return std::nullopt;
    }
    PDFFileSummary reading;
    reading.status = *status;
    reading.pageCount = pageCount;
    return reading;
}

void write(const FileManager& manager, const QString& thumbnailPath, const FileAttributes& attributes,
           const PDFFileSummary& reading) {
    manager.createFileAtPath(pathFor(thumbnailPath), noteText(attributes, reading));
}

void remove(const QString& thumbnailPath) {
    QFile::remove(pathFor(thumbnailPath));
}

}  // namespace ThumbnailFailureRecord
