/*
 * Keeps a process-wide hash from path to the size, modification time, status and page count of the
 * last reading, guarded by one mutex. A lookup answers only while both size and modification time
 * still match the file's current attributes.
 */
#include "documents/PageCountMemo.h"

#include <QHash>
#include <mutex>

namespace {

struct Entry {
    qint64 size = 0;
    QDateTime modified;
    PDFFileSummary::Status status = PDFFileSummary::Status::unreadable;
    int pageCount = 0;
};

// Far more documents than a folder holds; past it the memo starts afresh rather than grow.
constexpr qsizetype kMaximumEntries = 100000;

std::mutex memoMutex;
QHash<QString, Entry>& entries() {
    // A function-local static is built on the first call, so no other static's startup order
    // matters.
    static QHash<QString, Entry> memo;
    return memo;
}

}  // namespace

namespace PageCountMemo {

std::optional<PDFFileSummary> lookup(const QString& path, const FileAttributes& attributes) {
    const std::lock_guard lock(memoMutex);
    const auto found = entries().constFind(path);
    if (found == entries().constEnd() || found->size != attributes.fileSize ||
        found->modified != attributes.fileModificationDate) {
        return std::nullopt;
    }
    PDFFileSummary reading;
    reading.status = found->status;
    reading.pageCount = found->pageCount;
    return reading;
}

void remember(const QString& path, const FileAttributes& attributes, const PDFFileSummary& reading) {
    const std::lock_guard lock(memoMutex);
    // At 100000 entries the whole hash is emptied before the new entry goes in, so it never holds
    // more than 100000.
    if (entries().size() >= kMaximumEntries) entries().clear();
    // insert replaces any earlier entry for the same path.
    entries().insert(path,
                     Entry{attributes.fileSize, attributes.fileModificationDate, reading.status, reading.pageCount});
}

}  // namespace PageCountMemo
