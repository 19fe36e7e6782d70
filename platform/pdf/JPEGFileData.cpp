/*
 * Gives qpdf the bytes of a JPEG file only at write time. of records the file's path, size,
 * modification time and a SHA-1 digest of its header. provideStreamData reopens the file, checks
 * that those records still hold, and streams the file to the pipeline in pieces of at most 256
 * KiB. Any mismatch makes fail throw std::runtime_error instead.
 */
#include "platform/pdf/JPEGFileData.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <qpdf/Pipeline.hh>
#include <stdexcept>

namespace {

// Read and handed to the writer in pieces of this size.
constexpr qint64 kChunkBytes = 256 * 1024;

QByteArray digestOf(const QByteArray& header) {
    return QCryptographicHash::hash(header, QCryptographicHash::Sha1);
}

[[noreturn]] void fail(const QString& path, const char* what) {
    throw std::runtime_error(QStringLiteral("%1: %2").arg(path, QLatin1String(what)).toStdString());
}

}  // namespace

std::shared_ptr<JPEGFileData> JPEGFileData::of(const QFile& file, const QByteArray& header) {
    const QDateTime modified = file.fileTime(QFileDevice::FileModificationTime);
    const qint64 size = file.size();
    // A file shorter than its own header, or one without a readable modification time, gives
    // nullptr.
    if (!modified.isValid() || size < header.size()) return nullptr;
    // The constructor is private, so the object is made with new rather than std::make_shared.
    return std::shared_ptr<JPEGFileData>(
        new JPEGFileData(QFileInfo(file).absoluteFilePath(), size, modified, header.size(), digestOf(header)));
}

JPEGFileData::JPEGFileData(QString path, qint64 size, QDateTime modified, qint64 headerLength, QByteArray headerDigest)
    : path_(std::move(path)),
      size_(size),
      modified_(std::move(modified)),
      headerLength_(headerLength),
      headerDigest_(std::move(headerDigest)) {}

void JPEGFileData::provideStreamData(QPDFObjGen const&, Pipeline* pipeline) {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) fail(path_, "the photo can no longer be read");
    if (file.size() != size_ || file.fileTime(QFileDevice::FileModificationTime) != modified_)
        fail(path_, "the photo changed after it was checked");
    const QByteArray header = file.read(headerLength_);
    // Only the header is compared byte for byte through its digest; the bytes after it are checked
    // only through the size and the time.
    if (digestOf(header) != headerDigest_) fail(path_, "the photo changed after it was checked");
    pipeline->write(reinterpret_cast<const unsigned char*>(header.constData()), size_t(header.size()));
    qint64 written = header.size();
    QByteArray chunk(kChunkBytes, Qt::Uninitialized);
    while (written < size_) {
        // A 600 KiB file with a 40 KiB header is sent after the header as reads of 256, 256 and 48
        // KiB.
        const qint64 read = file.read(chunk.data(), std::min(kChunkBytes, size_ - written));
        if (read <= 0) fail(path_, "the photo ended before its size");
        pipeline->write(reinterpret_cast<const unsigned char*>(chunk.constData()), size_t(read));
        written += read;
    }
    pipeline->finish();
}
