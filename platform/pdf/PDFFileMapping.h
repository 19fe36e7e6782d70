#pragma once

#include <sys/stat.h>
#include <QByteArray>
#include <QFile>
#include <memory>

// A file's bytes mapped read-only instead of read into memory: pages are read from the disk
// as qpdf and pdfium need them and count as cache, not as the app's memory. The project replaces
// files by atomic rename, so the mapped (old) file stays intact when the path gets new contents.
// A file truncated in place by another program while mapped would fault on access; that is the
// price of not copying every opened file. Internal to the PDF layer; any thread.
class PDFFileMapping {
public:
    // Null for a missing, empty, unreadable or unmappable file, or a folder.
    static std::unique_ptr<PDFFileMapping> open(const QString& path);

    // The mapped bytes without a copy: valid only while this mapping lives.
    QByteArray bytes() const;
    // The opened file's identity (device, inode, size, modification time).
    const struct stat& status() const { return status_; }

private:
    PDFFileMapping() = default;
    QFile file_;
    const uchar* data_ = nullptr;
    qint64 size_ = 0;
    struct stat status_ {};
};
