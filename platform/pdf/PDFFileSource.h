#pragma once

#include <sys/stat.h>
#include <QByteArray>
#include <QString>
#include <memory>

#include "platform/pdf/PDFError.h"

// A PDF file read through its descriptor, never mapped: bytes are read from the disk as qpdf
// and the renderer ask for them, and the file counts as cache, not as the app's memory. Every
// read first and last compares the file with the version that was opened (device, inode, size,
// modification and change times in nanoseconds), so another program cutting or rewriting it
// in place, even with its modification time put back, makes reads fail instead of handing out
// other bytes or faulting. A file replaced by rename or removed keeps its opened version
// readable. Internal to the PDF layer; any thread.
class PDFFileSource {
public:
    // Null for a missing, empty or unreadable file or a folder; error says which.
    static std::shared_ptr<PDFFileSource> open(const QString& path, PDFError& error);
    ~PDFFileSource();
    PDFFileSource(const PDFFileSource&) = delete;
    PDFFileSource& operator=(const PDFFileSource&) = delete;

    qint64 size() const { return status_.st_size; }
    // The opened version's identity.
    const struct stat& status() const { return status_; }
    const QString& path() const { return path_; }
    // The open descriptor, for handing the opened version to another process.
    int descriptor() const { return fd_; }

    // False once the file is no longer the version opened (cut, rewritten, gone with its
    // descriptor's file system).
    bool isUnchanged() const;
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
    int fd_;
    QString path_;
    struct stat status_;
};
