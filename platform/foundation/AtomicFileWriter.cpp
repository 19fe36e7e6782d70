#include "platform/foundation/AtomicFileWriter.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>

namespace {

// A stream buffer large enough that a writer's many small writes become few system calls.
constexpr size_t kStreamBuffer = 256 * 1024;

const QString kTemporaryPrefix = QStringLiteral(".tavrick-write-");

QString reasonOf(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The stream's writes go through these, so the system's reason of a failed write is kept:
// stdio's buffering reports a write that failed inside fwrite only as the stream's error flag,
// and errno has moved on by the time the writer flushes.
ssize_t writeToFile(void* cookie, const char* data, size_t size) {
    auto* file = static_cast<AtomicFileWriter::File*>(cookie);
    size_t written = 0;
    while (written < size) {
        const ssize_t now = ::write(file->fd, data + written, size - written);
        if (now < 0 && errno == EINTR) continue;
        if (now <= 0) {
            file->error = now < 0 ? errno : EIO;
            return 0;
        }
        written += size_t(now);
    }
    return ssize_t(written);
}

int closeFile(void* cookie) {
    return ::close(static_cast<AtomicFileWriter::File*>(cookie)->fd);
}

void syncDirectory(const QString& folder, bool wholeFileSystem) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    if (wholeFileSystem) ::syncfs(fd);
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(const QString& destinationPath) : destinationPath_(destinationPath) {
    const QString folder = QFileInfo(destinationPath).absolutePath();
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporaryPath_ = folder + QLatin1Char('/') + kTemporaryPrefix +
                         QString::number(QRandomGenerator::global()->generate64(), 36);
        fd = ::open(QFile::encodeName(temporaryPath_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) throw fileSaveError(destinationPath_, reasonOf(errno));
    // Held until the file is closed, by this process only: a file nobody holds is abandoned.
    ::flock(fd, LOCK_EX | LOCK_NB);
    // A file that is replaced keeps its permissions.
    struct stat existing {};
    if (::stat(QFile::encodeName(destinationPath_).constData(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::fchmod(fd, existing.st_mode & 07777);
    file_.fd = fd;
    stream_ = ::fopencookie(&file_, "wb", cookie_io_functions_t{nullptr, writeToFile, nullptr, closeFile});
    if (!stream_) {
        const int error = errno;
        ::close(fd);
        ::unlink(QFile::encodeName(temporaryPath_).constData());
        throw fileSaveError(destinationPath_, reasonOf(error));
    }
    ::setvbuf(stream_, nullptr, _IOFBF, kStreamBuffer);
}

AtomicFileWriter::~AtomicFileWriter() {
    if (committed_) return;
    if (stream_) ::fclose(stream_);
    ::unlink(QFile::encodeName(temporaryPath_).constData());
}

void AtomicFileWriter::fail(int error) {
    if (stream_) ::fclose(stream_);
    stream_ = nullptr;
    ::unlink(QFile::encodeName(temporaryPath_).constData());
    committed_ = true;  // nothing left to clean up
    throw fileSaveError(destinationPath_, reasonOf(error));
}

int AtomicFileWriter::writeError() const {
    if (file_.error != 0) return file_.error;
    return errno != 0 ? errno : EIO;
}

void AtomicFileWriter::write(const char* data, qsizetype size) {
    if (size > 0 && ::fwrite(data, 1, size_t(size), stream_) != size_t(size)) fail(writeError());
}

void AtomicFileWriter::flush() {
    // A writer that flushed the stream itself may have met the error already and left only the
    // stream's error flag behind (qpdf ignores a failed flush): that flag fails the file too.
    errno = 0;
    if (::fflush(stream_) != 0 || ::ferror(stream_)) fail(writeError());
}

void AtomicFileWriter::commit(FileDurability durability) {
    flush();
    if (durability == FileDurability::immediate && ::fdatasync(file_.fd) != 0) fail(errno);
    const int closed = ::fclose(stream_);
    stream_ = nullptr;
    if (closed != 0) fail(errno);
    if (::rename(QFile::encodeName(temporaryPath_).constData(), QFile::encodeName(destinationPath_).constData()) != 0)
        fail(errno);
    committed_ = true;
    if (durability == FileDurability::immediate) syncDirectory(QFileInfo(destinationPath_).absolutePath(), false);
}

FileError fileSaveError(const QString& path, const QString& reason) {
    return FileError(
        FileError::Code::writeFailed,
        QStringLiteral("The file \u201C%1\u201D couldn\u2019t be saved: %2.").arg(QFileInfo(path).fileName(), reason));
}

void syncFolderToDisk(const QString& folder) {
    syncDirectory(folder, true);
}

namespace {

// Whether a writer (of any process) still holds the file. Opened without blocking and without
// following a link; what cannot be opened counts as held.
bool heldByWriter(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return true;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

}  // namespace

void removeAbandonedWrites(const QString& folder, std::chrono::seconds minimumAge) {
    const QDateTime cutoff = QDateTime::currentDateTimeUtc().addSecs(-minimumAge.count());
    QDirIterator entries(folder, {kTemporaryPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        if (entry.lastModified().toUTC() < cutoff && !heldByWriter(entry.filePath())) QFile::remove(entry.filePath());
    }
}
