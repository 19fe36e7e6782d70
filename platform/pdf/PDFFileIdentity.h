#pragma once

#include <sys/stat.h>
#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <optional>

// One version of a file as the file system tells it: device, inode, size, and modification and
// change times in nanoseconds. A file rewritten in place gets a new change time even when its
// size and modification time are put back, so a version never names two different contents.
struct PDFFileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;

    static PDFFileIdentity of(const struct stat& status);
    // Nothing when the path names no regular file (missing, a folder, a device).
    static std::optional<PDFFileIdentity> ofPath(const QString& path);

    bool operator==(const PDFFileIdentity&) const = default;
};

size_t qHash(const PDFFileIdentity& identity, size_t seed = 0) noexcept;
