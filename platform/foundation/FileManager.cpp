/*
 * Wraps POSIX and Qt file calls in FileManager operations that report failure by throwing
 * FileError. A copy goes from copyItem to copyFile, which opens the source with openRegularFile,
 * moves the bytes with copyInKernel or a chunked read and write, and then renames a temporary file
 * into place with renameNoReplace. moveItemAtURL tries renameNoReplace first and calls copyItem
 * and then removeItemAtURL only when the two paths are on different file systems. Every path goes
 * through nativePath before a system call, and every URL goes through urlPath, so trailing slashes
 * are dropped. The manager holds no state.
 */
#include "platform/foundation/FileManager.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>

#include "platform/foundation/URL.h"

namespace {

// Encodes with the same codec that QFile::decodeName reverses, so names read by
// contentsOfDirectoryAtURL round-trip to the same bytes.
QByteArray nativePath(const QString& path) {
    return QFile::encodeName(path);
}

// lstat does not follow links, so a dangling link counts as existing here, although
// fileExistsAtPath, which uses stat, reports it as missing.
bool existsWithoutFollowing(const QString& path) {
    struct stat st {};
    return ::lstat(nativePath(path).constData(), &st) == 0;
}

// In UTC: a moment needs no time zone until it is shown, and a local one costs a look at the
// system's zone for every date made.
QDateTime fromTimestamp(const struct statx_timestamp& ts) {
    // Sub-millisecond precision is truncated: tv_sec 2 and tv_nsec 999999999 give 2999 ms.
    return QDateTime::fromMSecsSinceEpoch(ts.tv_sec * 1000 + ts.tv_nsec / 1000000, Qt::UTC);
}

// Callers pass a mode read without following links, so a link is reported as symbolicLink and not
// as its target's type.
FileType typeOf(unsigned mode) {
    if (S_ISREG(mode)) return FileType::regular;
    if (S_ISDIR(mode)) return FileType::directory;
    if (S_ISLNK(mode)) return FileType::symbolicLink;
    return FileType::other;
}

// rename() that never replaces dst. Falls back to a check before the rename on file systems
// without the no-replace flag.
int renameNoReplace(const QByteArray& src, const QByteArray& dst) {
    // With RENAME_NOREPLACE the existence check and the rename are one step, and the call fails
    // with EEXIST when dst exists.
    if (::renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE) == 0) return 0;
    // EINVAL and ENOSYS mean the flag or the call is not supported. Any other errno, such as
    // EEXIST or EXDEV, is left in place for the caller.
    if (errno != EINVAL && errno != ENOSYS) return -1;
    struct stat st {};
    // lstat makes a dangling link at dst count as existing, and the caller gets EEXIST just as
    // with the flagged call.
    if (::lstat(dst.constData(), &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(src.constData(), dst.constData());
}

// Uses writeFailed whichever side failed, and names only the last path component.
FileError copyError(const QString& path, const QString& reason) {
    return FileError(
        FileError::Code::writeFailed,
        QStringLiteral("The file \u201C%1\u201D couldn\u2019t be copied: %2.").arg(QFileInfo(path).fileName(), reason));
}

// Opens src for reading when it is a regular file (a link counts by its target). The open never
// blocks: a FIFO without a writer or a device is refused, not waited on.
void openRegularFile(QFile& source, const QString& src) {
    // O_NONBLOCK makes the open of a FIFO with no writer return at once, so the fstat below can
    // refuse it. O_CLOEXEC keeps the descriptor from being inherited across exec.
    const int fd = ::open(nativePath(src).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw FileError::fromErrno(errno, QStringLiteral("read"), src);
    struct stat st {};
    // fstat checks the object that was actually opened. Because open follows links, a link to a
    // regular file passes and a link to a folder does not.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw FileError(FileError::Code::readFailed,
                        QStringLiteral("The item \u201C%1\u201D couldn\u2019t be read: it is not a file.")
                            .arg(QFileInfo(src).fileName()));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The non-blocking flag has just been cleared so reads wait normally. QFile owns fd only once
    // open succeeds, so a failure closes it by hand.
    if (!source.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw copyError(src, source.errorString());
    }
}

// Copies the bytes between two open files inside the kernel (sharing blocks where the file
// system can). False, with nothing copied, when the kernel cannot copy between these two; throws
// when it fails midway.
bool copyInKernel(QFile& source, QFile& target, const QString& dst) {
    // Records whether any byte has moved. Falling back to plain reads is allowed only while this
    // is false, because the file offsets have not moved yet.
    bool started = false;
    for (;;) {
        // Null offsets use and advance both files' current positions. Each call asks for at most 1
        // GiB (1 << 30) and the loop runs until the call returns 0.
        const ssize_t copied = ::copy_file_range(source.handle(), nullptr, target.handle(), nullptr, 1 << 30, 0);
        if (copied > 0) {
            started = true;
            continue;
        }
        // Some files (kernel pseudo files) claim to be empty to this call only.
        if (copied == 0) return started || source.size() == 0;
        // These errno values mean the kernel cannot copy between this pair, for example across
        // file systems or with no such call. The target is still empty at this point, so the
        // caller can read and write instead.
        if (!started &&
            (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP || errno == EBADF)) {
            return false;
        }
        // After part of the data is written, a failure is final. The QTemporaryFile is still set
        // to auto-remove, so the partial file is deleted.
        throw FileError::fromErrno(errno, QStringLiteral("copied"), dst);
    }
}

// Copies the bytes into a hidden temporary file beside dst, then renames it into place without
// replacing anything, so dst appears complete or not at all.
void copyFile(const QString& src, const QString& dst) {
    QFile source;
    openRegularFile(source, src);
    // The temporary file sits in dst's own folder, so the final rename stays on one file system.
    // The leading dot hides it, and QTemporaryFile fills in the XXXXXX.
    QTemporaryFile target(QFileInfo(dst).path() + QStringLiteral("/.copying-XXXXXX"));
    if (!target.open()) throw copyError(dst, target.errorString());
    if (!copyInKernel(source, target, dst)) {
        QByteArray chunk;
        // Reads 1 MiB chunks. An empty read ends the loop both at the end of the file and on an
        // error, which is why the error is checked afterwards.
        while (!(chunk = source.read(1 << 20)).isEmpty()) {
            if (target.write(chunk) != chunk.size()) throw copyError(dst, target.errorString());
        }
        if (source.error() != QFileDevice::NoError) throw copyError(src, source.errorString());
    }
    // Pushes out anything QFile still buffers from the fallback writes before the file is renamed.
    if (!target.flush()) throw copyError(dst, target.errorString());
    // QTemporaryFile creates its file for the owner only, so the source's permissions are applied
    // before dst becomes visible.
    target.setPermissions(QFileInfo(src).permissions());
    // If something appeared at dst after copyItem's check, this throws EEXIST and the temporary
    // file is removed.
    if (renameNoReplace(nativePath(target.fileName()), nativePath(dst)) != 0) {
        throw FileError::fromErrno(errno, QStringLiteral("copied"), dst);
    }
    // The temporary name no longer exists after the rename, so the destructor must not try to
    // remove it.
    target.setAutoRemove(false);
}

// lstat means a link is never followed into a folder. A link is passed to copyFile, which copies
// the contents of a linked file and refuses a link to a folder as "not a file".
void copyItem(const QString& src, const QString& dst) {
    struct stat st {};
    if (::lstat(nativePath(src).constData(), &st) != 0)
        throw FileError::fromErrno(errno, QStringLiteral("copied"), src);
    if (existsWithoutFollowing(dst)) throw FileError::fromErrno(EEXIST, QStringLiteral("copied"), dst);
    if (!S_ISDIR(st.st_mode)) {
        copyFile(src, dst);
        return;
    }
    // Makes the folder with the process umask applied; the source folder's permissions are not
    // copied.
    if (::mkdir(nativePath(dst).constData(), 0777) != 0)
        throw FileError::fromErrno(errno, QStringLiteral("copied"), dst);
    // QDir::Hidden adds dot files and QDir::System adds broken links, so every entry reaches
    // copyItem; a broken link is then refused there.
    const QStringList names =
        QDir(src).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) copyItem(src + QLatin1Char('/') + name, dst + QLatin1Char('/') + name);
}

}  // namespace

// A function-local static is made once, with thread-safe initialisation.
FileManager& FileManager::defaultManager() {
    static FileManager manager;
    return manager;
}

QUrl FileManager::documentDirectoryURL() const {
    const QString path =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Documents");
    // Runs on every call; mkpath also succeeds when the folder already exists.
    QDir().mkpath(path);
    return fileURLWithPath(path, true);
}

bool FileManager::fileExistsAtPath(const QString& path) const {
    struct stat st {};
    // An empty path gives false before any system call. stat follows links, so a dangling link
    // gives false.
    return !path.isEmpty() && ::stat(nativePath(path).constData(), &st) == 0;
}

void FileManager::createDirectoryAtURL(const QUrl& url, bool withIntermediateDirectories) const {
    const QString path = urlPath(url);
    if (withIntermediateDirectories) {
        // An existing folder, or a link to one, is accepted. Anything else at the path is EEXIST.
        // Example: for /a/b/c with only /a present, the recursion makes /a/b first and then c.
        if (QFileInfo(path).isDir()) return;
        if (existsWithoutFollowing(path)) throw FileError::fromErrno(EEXIST, QStringLiteral("created"), path);
        const QString parent = QFileInfo(path).path();
        // Stops at the root, because QFileInfo("/").path() is "/" again.
        if (parent != path && !QFileInfo(parent).isDir()) createDirectoryAtURL(fileURLWithPath(parent, true), true);
    }
    if (::mkdir(nativePath(path).constData(), 0777) != 0) {
        const int err = errno;
        // Another process may make the folder between the checks and mkdir; that is accepted only
        // with intermediates.
        if (withIntermediateDirectories && err == EEXIST && QFileInfo(path).isDir()) return;
        throw FileError::fromErrno(err, QStringLiteral("created"), path);
    }
}

QList<QUrl> FileManager::contentsOfDirectoryAtURL(const QUrl& url, int options) const {
    const QString path = urlPath(url);
    const QFileInfo folder(path);
    // The three checks map the common failures to specific errno values before the folder is
    // opened.
    if (!folder.exists()) throw FileError::fromErrno(ENOENT, QStringLiteral("opened"), path);
    if (!folder.isDir()) throw FileError::fromErrno(ENOTDIR, QStringLiteral("opened"), path);
    if (!folder.isReadable()) throw FileError::fromErrno(EACCES, QStringLiteral("opened"), path);
    // Read straight from the folder: the entry's type comes with its name, and only a link (or a
    // file system that gives no types) costs a look at the item.
    DIR* directory = ::opendir(nativePath(path).constData());
    if (!directory) throw FileError::fromErrno(errno, QStringLiteral("opened"), path);
    // Avoids a double slash when the path is the root "/".
    const QString prefix = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
    QList<QUrl> entries;
    while (const dirent* entry = ::readdir(directory)) {
        const char* name = entry->d_name;
        if (qstrcmp(name, ".") == 0 || qstrcmp(name, "..") == 0) continue;
        // "Hidden" here means only a name starting with a dot.
        if ((options & skipsHiddenFiles) && name[0] == '.') continue;
        const QString entryPath = prefix + QFile::decodeName(name);
        bool isDirectory = entry->d_type == DT_DIR;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat status {};
            // stat follows the link, so a link to a folder gives a directory URL, while a dangling
            // link or a failed stat gives a file URL.
            isDirectory = ::stat(nativePath(entryPath).constData(), &status) == 0 && S_ISDIR(status.st_mode);
        }
        entries.append(fileURLWithPath(entryPath, isDirectory));
    }
    ::closedir(directory);
    return entries;
}

FileAttributes FileManager::attributesOfItemAtPath(const QString& path) const {
    struct statx sx {};
    // AT_SYMLINK_NOFOLLOW reports on the link itself, and STATX_BTIME asks for the birth time
    // where the file system keeps one.
    if (::statx(AT_FDCWD, nativePath(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx) !=
        0) {
        throw FileError::fromErrno(errno, QStringLiteral("read"), path);
    }
    FileAttributes attributes;
    attributes.fileModificationDate = fromTimestamp(sx.stx_mtime);
    // The STATX_BTIME bit is set in stx_mask only when a birth time was actually returned.
    const struct statx_timestamp& created = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_mtime;
    attributes.fileCreationDate = fromTimestamp(created);
    // The arithmetic is done in qint64 so seconds times 10^9 cannot overflow: tv_sec 1 and tv_nsec
    // 5 give 1000000005.
    attributes.fileCreationNanoseconds = created.tv_sec * qint64(1000000000) + created.tv_nsec;
    attributes.fileSize = static_cast<qint64>(sx.stx_size);
    attributes.fileType = typeOf(sx.stx_mode);
    return attributes;
}

void FileManager::moveItemAtURL(const QUrl& src, const QUrl& dst) const {
    const QString from = urlPath(src);
    const QString to = urlPath(dst);
    if (renameNoReplace(nativePath(from), nativePath(to)) == 0) return;
    const int err = errno;
    // Every failure other than EXDEV, including EEXIST when dst exists, is thrown against the
    // source path.
    if (err != EXDEV) throw FileError::fromErrno(err, QStringLiteral("moved"), from);
    copyItem(from, to);
    // The original is removed only after copyItem returned without throwing.
    removeItemAtURL(src);
}

void FileManager::copyItemAtURL(const QUrl& src, const QUrl& dst) const {
    copyItem(urlPath(src), urlPath(dst));
}

void FileManager::removeItemAtURL(const QUrl& url) const {
    const QString path = urlPath(url);
    struct stat st {};
    // lstat makes a link, even one to a folder, be unlinked by itself and never emptied through.
    if (::lstat(nativePath(path).constData(), &st) != 0)
        throw FileError::fromErrno(errno, QStringLiteral("removed"), path);
    if (S_ISDIR(st.st_mode)) {
        // removeRecursively gives no errno, so any failure is reported as EACCES, and part of the
        // tree may already be gone.
        if (!QDir(path).removeRecursively()) throw FileError::fromErrno(EACCES, QStringLiteral("removed"), path);
        return;
    }
    if (::unlink(nativePath(path).constData()) != 0) throw FileError::fromErrno(errno, QStringLiteral("removed"), path);
}

void FileManager::removeItemAtPath(const QString& path) const {
    // Goes through a URL, and urlPath later strips any trailing slash again.
    removeItemAtURL(fileURLWithPath(path));
}

bool FileManager::createFileAtPath(const QString& path, const QByteArray& contents) const {
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and renames it on commit. Turning off the direct-write
    // fallback makes open fail, rather than writing in place, when no temporary file can be made
    // beside path.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(contents) != contents.size()) {
        // Drops the temporary file, so the existing file at path stays untouched.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
