#include "platform/foundation/AtomicFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>


namespace {

// A stream buffer large enough that a writer's many small writes become few system calls.
constexpr size_t kStreamBuffer = 256 * 1024;

QString reasonOf(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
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
        temporaryPath_ = folder + QStringLiteral("/.tavrick-write-") +
                         QString::number(QRandomGenerator::global()->generate64(), 36);
        fd = ::open(QFile::encodeName(temporaryPath_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) throw fileSaveError(destinationPath_, reasonOf(errno));
    // A file that is replaced keeps its permissions.
    struct stat existing {};
    if (::stat(QFile::encodeName(destinationPath_).constData(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::fchmod(fd, existing.st_mode & 07777);
    stream_ = ::fdopen(fd, "wb");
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

void AtomicFileWriter::write(const char* data, qsizetype size) {
    if (size > 0 && ::fwrite(data, 1, size_t(size), stream_) != size_t(size)) fail(errno);
}

void AtomicFileWriter::flush() {
    // A writer that flushed the stream itself may have met the error already and left only the
    // stream's error flag behind (qpdf ignores a failed flush): that flag fails the file too.
    errno = 0;
    if (::fflush(stream_) != 0 || ::ferror(stream_)) fail(errno != 0 ? errno : EIO);
}

void AtomicFileWriter::commit(FileDurability durability) {
    flush();
    if (durability == FileDurability::immediate && ::fdatasync(::fileno(stream_)) != 0) fail(errno);
    const int closed = ::fclose(stream_);
    stream_ = nullptr;
    if (closed != 0) fail(errno);
    if (::rename(QFile::encodeName(temporaryPath_).constData(), QFile::encodeName(destinationPath_).constData()) != 0)
        fail(errno);
    committed_ = true;
    if (durability == FileDurability::immediate) syncDirectory(QFileInfo(destinationPath_).absolutePath(), false);
}

FileError fileSaveError(const QString& path, const QString& reason) {
    return FileError(FileError::Code::writeFailed,
                     QStringLiteral("The file \u201C%1\u201D couldn\u2019t be saved: %2.").arg(QFileInfo(path).fileName(), reason));
}

void syncFolderToDisk(const QString& folder) {
    syncDirectory(folder, true);
}
