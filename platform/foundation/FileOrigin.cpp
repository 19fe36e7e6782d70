/*
 * Stores a URL as an extended attribute on the file and reads it back. The l-variants act on a
 * symbolic link itself, not on its target.
 */
#include "platform/foundation/FileOrigin.h"

#include <sys/xattr.h>
#include <QFile>

namespace {
constexpr const char* kOriginAttribute = "user.xdg.origin.url";
// Size of the read buffer. A longer stored value makes lgetxattr fail with ERANGE, which is read
// as no origin.
constexpr ssize_t kMaxOriginLength = 8192;
}  // namespace

bool setFileOrigin(const QString& path, const QUrl& origin) {
    const QByteArray value = origin.toEncoded();
    return ::lsetxattr(QFile::encodeName(path).constData(), kOriginAttribute, value.constData(),
                       static_cast<size_t>(value.size()), 0) == 0;
}

QUrl fileOrigin(const QString& path) {
    QByteArray value(kMaxOriginLength, Qt::Uninitialized);
    const ssize_t length = ::lgetxattr(QFile::encodeName(path).constData(), kOriginAttribute, value.data(),
                                       static_cast<size_t>(value.size()));
    // Covers a failed call (-1), a missing attribute and an empty value.
    if (length <= 0) return {};
    value.truncate(length);
    return QUrl::fromEncoded(value);
}
