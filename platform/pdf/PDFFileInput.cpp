#include "platform/pdf/PDFFileInput.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// Large enough that parsing costs few system calls, small enough to hold per open document.
constexpr qpdf_offset_t kBlockSize = 64 * 1024;

}  // namespace

PDFFileInput::PDFFileInput(std::shared_ptr<const PDFFileSource> file)
    : file_(std::move(file)), name_(file_->path().toStdString()) {}

std::string const& PDFFileInput::getName() const {
    return name_;
}

qpdf_offset_t PDFFileInput::tell() {
    return position_;
}

void PDFFileInput::seek(qpdf_offset_t offset, int whence) {
    qpdf_offset_t target = offset;
    if (whence == SEEK_CUR) target += position_;
    if (whence == SEEK_END) target += file_->size();
    if (target < 0) throw std::runtime_error(name_ + ": seek before the start of the file");
    position_ = target;
}

void PDFFileInput::rewind() {
    position_ = 0;
}

void PDFFileInput::unreadCh(char) {
    if (position_ > 0) --position_;
}

void PDFFileInput::loadBlockAt(qpdf_offset_t offset) {
    const qpdf_offset_t start = offset - offset % kBlockSize;
    if (start == blockStart_) return;
    block_.resize(size_t(std::min(kBlockSize, file_->size() - start)));
    PDFError error;
    if (!file_->read(start, block_.data(), qint64(block_.size()), error)) {
        blockStart_ = -1;
        throw std::runtime_error(error.localizedDescription.toStdString());
    }
    blockStart_ = start;
}

size_t PDFFileInput::read(char* buffer, size_t length) {
    last_offset = position_;
    const qpdf_offset_t available = std::max<qpdf_offset_t>(0, file_->size() - position_);
    const auto wanted = qpdf_offset_t(std::min<qpdf_offset_t>(qpdf_offset_t(length), available));
    if (wanted == 0) return 0;
    if (wanted >= kBlockSize) {
        // Stream data in bulk goes straight into the caller's buffer.
        PDFError error;
        if (!file_->read(position_, buffer, wanted, error))
            throw std::runtime_error(error.localizedDescription.toStdString());
    } else {
        qpdf_offset_t copied = 0;
        while (copied < wanted) {
            loadBlockAt(position_ + copied);
            const qpdf_offset_t inBlock = position_ + copied - blockStart_;
            const qpdf_offset_t part = std::min(wanted - copied, qpdf_offset_t(block_.size()) - inBlock);
            std::memcpy(buffer + copied, block_.data() + inBlock, size_t(part));
            copied += part;
        }
    }
    position_ += wanted;
    return size_t(wanted);
}

qpdf_offset_t PDFFileInput::findAndSkipNextEOL() {
    // The offset of the next end of line; the position moves past it and any further line ends.
    while (position_ < file_->size()) {
        loadBlockAt(position_);
        const char* begin = block_.data() + (position_ - blockStart_);
        const char* end = block_.data() + block_.size();
        const char* found = std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
        position_ += found - begin;
        if (found == end) continue;
        const qpdf_offset_t result = position_;
        while (position_ < file_->size()) {
            loadBlockAt(position_);
            const char c = block_[size_t(position_ - blockStart_)];
            if (c != '\r' && c != '\n') break;
            ++position_;
        }
        return result;
    }
    return position_;
}

PDFFileDevice::PDFFileDevice(std::shared_ptr<const PDFFileSource> file) : file_(file), blocks_(file) {
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 PDFFileDevice::size() const {
    return file_->size();
}

qint64 PDFFileDevice::readData(char* data, qint64 maxSize) {
    const qint64 length = std::min(maxSize, file_->size() - pos());
    if (length <= 0) return 0;
    // pdfium asks again and again for a block it could not get: a file changed under it reads as
    // zeros (no PDF syntax), so a drawing under way ends, with nothing of the other bytes.
    try {
        blocks_.seek(pos(), SEEK_SET);
        if (blocks_.read(data, size_t(length)) == size_t(length)) return length;
    } catch (const std::exception&) {}
    std::memset(data, 0, size_t(length));
    return length;
}
