/*
 * Reads a PDF through an open descriptor with pread and checks around each read that the file is
 * still the version opened. open keeps the descriptor's fstat as that version. isUnchanged
 * compares fresh fstat results with the recorded size and times; when only the times moved, it
 * compares a checksum of the bytes with the one takeChecksum stored. Once a change is found it
 * keeps being reported. isAt and placeForReplacing check that a path still names the same device
 * and inode, and that its bytes are unchanged.
 */
#include "platform/pdf/PDFFileSource.h"

#include <fcntl.h>
#include <unistd.h>
#include <QFile>
#include <QHashFunctions>
#include <cerrno>
#include <climits>
#include <cstring>

namespace {

// Bytes summed per read: large enough for few system calls, small enough to stay in cache.
constexpr qint64 kChecksumBlock = 1024 * 1024;

bool sameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Both the modification and the change time are compared, because putting the modification time
// back still moves the change time.
bool sameTimes(const struct stat& a, const struct stat& b) {
    return sameTime(a.st_mtim, b.st_mtim) && sameTime(a.st_ctim, b.st_ctim);
}

PDFError systemError(PDFError::Code code, int error, const QString& path) {
    return {code, QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error)))};
}

PDFError changedOnDisk(const QString& path, const QString& what) {
    return {PDFError::Code::changedOnDisk, QStringLiteral("%1: %2").arg(path, what)};
}

PDFError removedError(const QString& path) {
    return changedOnDisk(path, QStringLiteral("the file was removed by another program while it was open"));
}

PDFError replacedError(const QString& path) {
    return changedOnDisk(path, QStringLiteral("the file was replaced by another program while it was open"));
}

// stat follows symbolic links, so this gives the status of the file the path finally names.
std::optional<struct stat> statusOf(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
    return status;
}

// The name the system knows the open file by now (it follows renames); empty when there is none.
QString nameOfDescriptor(int fd) {
    char name[PATH_MAX];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t length = ::readlink(link.constData(), name, sizeof name);
    // A failed readlink gives no name, and so does a name that filled the whole buffer and may be
    // cut off. readlink adds no terminator, so the length bounds the copy.
    if (length <= 0 || size_t(length) >= sizeof name) return {};
    const QString path = QFile::decodeName(QByteArray(name, qsizetype(length)));
    // The kernel appends " (deleted)" to the link of an unlinked file, which means no name for it
    // exists any more.
    return path.endsWith(QLatin1String(" (deleted)")) ? QString() : path;
}

}  // namespace

// Sums all the bytes, then checks that the size and both times still match the opened fstat. If a
// write landed during the summing, the sum is dropped, and any later time change then counts as a
// change.
bool PDFFileSource::takeChecksum(PDFError& error) {
    // The sum must be of the version opened: a file written meanwhile is not that version.
    checksum_ = checksumNow();
    struct stat after {};
    if (!checksum_ || ::fstat(fd_, &after) != 0 || after.st_size != size() || !sameTimes(after, status_)) {
        checksum_.reset();
        error = changedError();
        return false;
    }
    return true;
}

std::shared_ptr<PDFFileSource> PDFFileSource::open(const QString& path, PDFError& error, const QString& name) {
    const QString shownPath = name.isEmpty() ? path : name;
    // O_CLOEXEC keeps the descriptor out of spawned programs unless it is passed on purpose.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = systemError(PDFError::Code::notAFile, errno, shownPath);
        return nullptr;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0) {
        const bool empty = S_ISREG(status.st_mode);
        ::close(fd);
        error = {PDFError::Code::notAFile, empty ? QStringLiteral("%1: the file is empty").arg(shownPath)
                                                 : QStringLiteral("%1: not a regular file").arg(shownPath)};
        return nullptr;
    }
    // From here the object owns the descriptor, and its destructor closes it.
    return std::shared_ptr<PDFFileSource>(new PDFFileSource(fd, shownPath, status));
}

// The accepted times start as the opened ones. isUnchanged moves them forward only after a
// checksum match.
PDFFileSource::PDFFileSource(int fd, const QString& path, const struct stat& status)
    : fd_(fd), path_(path), status_(status), checkedModified_(status.st_mtim), checkedChanged_(status.st_ctim) {}

PDFFileSource::~PDFFileSource() {
    ::close(fd_);
}

// Reads the whole file in blocks of up to 1 MiB with pread, which shares no file position between
// threads, and chains qHashBits from block to block. A 300-byte file is one 300-byte block. A read
// error or an early end of file gives nullopt.
std::optional<size_t> PDFFileSource::checksumNow() const {
    QByteArray block(qsizetype(std::min(kChecksumBlock, size())), Qt::Uninitialized);
    size_t sum = 0x9e3779b97f4a7c15U;
    for (qint64 offset = 0; offset < size(); offset += kChecksumBlock) {
        const qint64 length = std::min(kChecksumBlock, size() - offset);
        qint64 done = 0;
        while (done < length) {
            const ssize_t got = ::pread(fd_, block.data() + done, size_t(length - done), off_t(offset + done));
            // An interrupted read is retried; zero bytes means the file ended before its opened
            // size.
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return std::nullopt;
            done += got;
        }
        // A zero seed would leave the fast (AES) path of the hash.
        sum = qHashBits(block.constData(), size_t(length), sum) | 1;
    }
    return sum;
}

bool PDFFileSource::isUnchanged() const {
    struct stat now {};
    const bool known = ::fstat(fd_, &now) == 0;
    std::lock_guard lock(mutex_);
    // changed_ is sticky: once a change has been seen, every later call fails without looking at
    // the file again.
    if (changed_) return false;
    if (!known) return false;
    if (now.st_size == size() && sameTime(now.st_mtim, checkedModified_) && sameTime(now.st_ctim, checkedChanged_))
        return true;
    // The times moved (new permissions, names, or a rewrite): only the bytes tell.
    if (now.st_size != size() || !checksum_ || checksumNow() != checksum_) {
        changed_ = true;
        return false;
    }
    // Bytes written while they were summed may be summed half: those times are not trusted.
    struct stat after {};
    // If the times moved again during the sum, the call returns false but leaves changed_ unset,
    // so the next call checks again.
    if (::fstat(fd_, &after) != 0 || !sameTimes(after, now)) return false;
    checkedModified_ = now.st_mtim;
    checkedChanged_ = now.st_ctim;
    return true;
}

std::optional<QString> PDFFileSource::placeForReplacing(const QString& path, PDFError& error) const {
    // Another file under the name (a program that saves by writing a new file and renaming it
    // over the old, or keeps the old as a backup) is that program's document now.
    if (statusOf(path)) return isAt(path, error) ? std::optional<QString>(path) : std::nullopt;
    const QString now = nameOfDescriptor(fd_);
    if (now.isEmpty()) {
        error = removedError(path);
        return std::nullopt;
    }
    return isAt(now, error) ? std::optional<QString>(now) : std::nullopt;
}

// Checks in order that the path exists, that it names the opened device and inode, and that the
// file is unchanged. Each failure sets its own error.
bool PDFFileSource::isAt(const QString& path, PDFError& error) const {
    const auto there = statusOf(path);
    if (!there) {
        error = removedError(path);
        return false;
    }
    if (there->st_dev != status_.st_dev || there->st_ino != status_.st_ino) {
        error = replacedError(path);
        return false;
    }
    if (!isUnchanged()) {
        error = changedError();
        return false;
    }
    return true;
}

PDFError PDFFileSource::changedError() const {
    return changedOnDisk(path_, QStringLiteral("the file was changed by another program while it was open"));
}

bool PDFFileSource::read(qint64 offset, char* buffer, qint64 length, PDFError& error) const {
    if (!isUnchanged()) {
        error = changedError();
        return false;
    }
    // The test is written as length > size - offset so that offset + length cannot overflow. For
    // example, with size 100, offset 90 and length 20, it fails because 20 > 10.
    if (offset < 0 || length < 0 || offset > size() || length > size() - offset) {
        error = {PDFError::Code::damaged, QStringLiteral("%1: a read beyond the end of the file").arg(path_)};
        return false;
    }
    qint64 done = 0;
    while (done < length) {
        const ssize_t got = ::pread(fd_, buffer + done, size_t(length - done), off_t(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = systemError(PDFError::Code::notAFile, errno, path_);
            return false;
        }
        // An end of file before length bytes means the file was cut; it is reported below as
        // changed.
        if (got == 0) break;
        done += got;
    }
    // A change that began before the read ended shows in the times now.
    if (done != length || !isUnchanged()) {
        error = changedError();
        return false;
    }
    return true;
}

QByteArray PDFFileSource::readAll(PDFError& error) const {
    // open accepts only positive sizes, so this buffer is never empty.
    QByteArray bytes(qsizetype(size()), Qt::Uninitialized);
    if (!read(0, bytes.data(), size(), error)) return {};
    return bytes;
}

QByteArray PDFFileSource::head(qint64 length) const {
    // The error is dropped; a failure shows only as an empty result. For example, length 1024 on a
    // 300-byte file reads 300 bytes.
    PDFError ignored;
    QByteArray bytes(qsizetype(std::min(length, size())), Qt::Uninitialized);
    if (!read(0, bytes.data(), bytes.size(), ignored)) return {};
    return bytes;
}
