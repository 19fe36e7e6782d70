/*
 * Builds a file's version identity from stat results, turning each time into a single nanosecond
 * count. The hash covers all five fields, matching the equality that compares them.
 */
#include "platform/pdf/PDFFileIdentity.h"

#include <QHashFunctions>

namespace {
std::int64_t nanoseconds(const timespec& time) {
    // E.g. 2 s and 5 ns give 2000000005.
    return std::int64_t(time.tv_sec) * 1000000000 + time.tv_nsec;
}
}  // namespace

PDFFileIdentity PDFFileIdentity::of(const struct stat& status) {
    return {std::uint64_t(status.st_dev), std::uint64_t(status.st_ino), std::int64_t(status.st_size),
            nanoseconds(status.st_mtim), nanoseconds(status.st_ctim)};
}

std::optional<PDFFileIdentity> PDFFileIdentity::ofPath(const QString& path) {
    struct stat status {};
    const QByteArray encoded = path.toLocal8Bit();
    // stat follows links, and anything that is not a regular file gives nothing.
    if (::stat(encoded.constData(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return of(status);
}

size_t qHash(const PDFFileIdentity& identity, size_t seed) noexcept {
    return qHashMulti(seed, identity.device, identity.inode, identity.size, identity.modifiedNs, identity.changedNs);
}
