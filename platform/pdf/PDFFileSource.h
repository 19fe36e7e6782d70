#pragma once

#include <sys/stat.h>
#include <QByteArray>
#include <QString>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/pdf/PDFError.h"

// A PDF file read through its descriptor, never mapped: bytes are read from the disk as qpdf
// and the renderer ask for them, and the file counts as cache, not as the app's memory.
//
// Only a change of its bytes makes it another file: another program changing its permissions,
// giving it more names, renaming or removing it leaves the version that was opened readable.
// Every read first and last compares the file's size and times with the version that was
// opened. A file kept open (a document's) has a checksum of all its bytes taken once (one fast
// pass, takeChecksum): once its times moved, the bytes are summed again and compared, and only
// other bytes make it changed; without the checksum any move of its times does. So a file cut or
// rewritten in place, however its times were put back, makes reads fail instead of handing out
// other bytes or faulting. Internal to the PDF layer; any thread once shared.
class PDFFileSource {
public:
    // Null for a missing, empty or unreadable file or a folder; error says which. name is the
    // path the file is known by when it is opened under another (a written file before it takes
    // its name).
    static std::shared_ptr<PDFFileSource> open(const QString& path, PDFError& error, const QString& name = {});
    // Sums the opened version's bytes, so that new times with the same bytes no longer count as
    // a change. False, with error, when the file changed since it was opened. Before sharing.
    bool takeChecksum(PDFError& error);
    ~PDFFileSource();
    PDFFileSource(const PDFFileSource&) = delete;
    PDFFileSource& operator=(const PDFFileSource&) = delete;

    qint64 size() const { return status_.st_size; }
    // The opened version's identity.
    const struct stat& status() const { return status_; }
    const QString& path() const { return path_; }
    // The open descriptor, for handing the opened version to another process.
    int descriptor() const { return fd_; }

    // False once the file's bytes are no longer the version opened (cut, rewritten, gone with its
    // descriptor's file system). Once false, always false.
    bool isUnchanged() const;
    // Where a write that replaces this file, last known at path, goes: path while it names this
    // file; the file's new name when another program renamed it and nothing took path. Nothing
    // when it was removed, another file took path, or its bytes changed; error then says which.
    std::optional<QString> placeForReplacing(const QString& path, PDFError& error) const;
    // Whether path names this very file (same device and inode) with its bytes unchanged; error
    // says why not.
    bool isAt(const QString& path, PDFError& error) const;

    // Reads exactly length bytes at offset. False when they are not all there or the file
    // changed; error then says why.
    bool read(qint64 offset, char* buffer, qint64 length, PDFError& error) const;
    // The whole opened version; empty with error set on failure.
    QByteArray readAll(PDFError& error) const;
    // The first length bytes (fewer when the file is shorter); empty on failure.
    QByteArray head(qint64 length) const;

    // The sentence of a read that found the file changed.
    PDFError changedError() const;

private:
    PDFFileSource(int fd, const QString& path, const struct stat& status);
    // The checksum of the file's bytes now; nothing when they cannot all be read.
    std::optional<size_t> checksumNow() const;

    int fd_;
    QString path_;
    struct stat status_;
    std::optional<size_t> checksum_;  // of the opened version, once taken
    // The times at which the bytes were last found to be the opened ones, and whether they
    // were found changed; guarded by mutex_.
    mutable std::mutex mutex_;
    mutable struct timespec checkedModified_ {};
    mutable struct timespec checkedChanged_ {};
    mutable bool changed_ = false;
};
