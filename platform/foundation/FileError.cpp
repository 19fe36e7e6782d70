/*
 * FileError carries a code and a sentence for people. fromErrno sorts errno values into codes,
 * with writeFailed for any other value, and names only the file's last path component.
 */
#include "platform/foundation/FileError.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>

FileError::FileError(Code code, const QString& localizedDescription)
    : code_(code), description_(localizedDescription), what_(localizedDescription.toUtf8()) {}

FileError FileError::fromErrno(int err, const QString& action, const QString& path) {
    Code code = Code::writeFailed;
    switch (err) {
    case ENOENT:
    case ENOTDIR: code = Code::noSuchFile; break;
    case EEXIST:
    case ENOTEMPTY: code = Code::fileExists; break;
    case EACCES:
    case EPERM:
    case EROFS: code = Code::noPermission; break;
    default: break;
    }
    const QString reason = QString::fromLocal8Bit(std::strerror(err));
    // For ENOENT, "removed" and "/a/b.pdf" this gives "The file “b.pdf” couldn’t be removed: "
    // followed by the system's text for the error.
    return FileError(code, QStringLiteral("The file \u201C%1\u201D couldn\u2019t be %2: %3.")
                               .arg(QFileInfo(path).fileName(), action, reason));
}
