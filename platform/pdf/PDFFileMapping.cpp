/*
 * Opens a file read-only and checks through its descriptor that it is a non-empty regular file. It
 * then maps the whole file, and bytes() wraps that mapping without copying it.
 */
#include "platform/pdf/PDFFileMapping.h"

std::unique_ptr<PDFFileMapping> PDFFileMapping::open(const QString& path) {
    std::unique_ptr<PDFFileMapping> mapping(new PDFFileMapping);
    mapping->file_.setFileName(path);
    if (!mapping->file_.open(QIODevice::ReadOnly)) return nullptr;
    // The identity of what was opened, not of whatever the path names a moment later.
    if (::fstat(mapping->file_.handle(), &mapping->status_) != 0 || !S_ISREG(mapping->status_.st_mode) ||
        mapping->status_.st_size <= 0)
        return nullptr;
    mapping->size_ = mapping->status_.st_size;
    // This is a private mapping of the whole file. On failure the function returns null, and the
    // discarded object's QFile closes the file.
    mapping->data_ = mapping->file_.map(0, mapping->size_, QFileDevice::MapPrivateOption);
    if (!mapping->data_) return nullptr;
    return mapping;
}

QByteArray PDFFileMapping::bytes() const {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data_), qsizetype(size_));
}
