#include "platform/pdf/PDFFileSource.h"

#include <fcntl.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>
#include <cstring>

namespace {

bool sameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The change time also moves when the file loses a name (replaced by rename, removed), which
// leaves its contents as they were; it counts only while the number of names stays the same.
bool sameVersion(const struct stat& now, const struct stat& opened) {
    return now.st_dev == opened.st_dev && now.st_ino == opened.st_ino && now.st_size == opened.st_size &&
           sameTime(now.st_mtim, opened.st_mtim) &&
           (sameTime(now.st_ctim, opened.st_ctim) || now.st_nlink != opened.st_nlink);
}

PDFError systemError(PDFError::Code code, int error, const QString& path) {
    return {code, QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error)))};
}

}  // namespace

std::shared_ptr<PDFFileSource> PDFFileSource::open(const QString& path, PDFError& error) {
    const QByteArray encoded = QFile::encodeName(path);
    const int fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = systemError(PDFError::Code::notAFile, errno, path);
        return nullptr;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0) {
        const bool empty = S_ISREG(status.st_mode);
        ::close(fd);
        error = {PDFError::Code::notAFile, empty ? QStringLiteral("%1: the file is empty").arg(path)
                                                 : QStringLiteral("%1: not a regular file").arg(path)};
        return nullptr;
    }
    return std::shared_ptr<PDFFileSource>(new PDFFileSource(fd, path, status));
}

PDFFileSource::PDFFileSource(int fd, const QString& path, const struct stat& status)
    : fd_(fd), path_(path), status_(status) {}

PDFFileSource::~PDFFileSource() {
    ::close(fd_);
}

bool PDFFileSource::isUnchanged() const {
    struct stat now {};
    return ::fstat(fd_, &now) == 0 && sameVersion(now, status_);
}

PDFError PDFFileSource::changedError() const {
    return {PDFError::Code::changedOnDisk,
            QStringLiteral("%1: the file was changed by another program while it was open").arg(path_)};
}

bool PDFFileSource::read(qint64 offset, char* buffer, qint64 length, PDFError& error) const {
    if (offset < 0 || length < 0 || offset > size() || length > size() - offset || !isUnchanged()) {
        error = isUnchanged() ? PDFError{PDFError::Code::damaged,
                                         QStringLiteral("%1: a read beyond the end of the file").arg(path_)}
                              : changedError();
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
    QByteArray bytes(qsizetype(size()), Qt::Uninitialized);
    if (!read(0, bytes.data(), size(), error)) return {};
    return bytes;
}

QByteArray PDFFileSource::head(qint64 length) const {
    PDFError ignored;
    QByteArray bytes(qsizetype(std::min(length, size())), Qt::Uninitialized);
    if (!read(0, bytes.data(), bytes.size(), ignored)) return {};
    return bytes;
}
