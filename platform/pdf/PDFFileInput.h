#pragma once

#include <QIODevice>
#include <memory>
#include <qpdf/InputSource.hh>
#include <string>
#include <vector>

#include "platform/pdf/PDFFileSource.h"

// qpdf's input over a PDFFileSource, reading it in blocks: a failed read (the file cut or
// rewritten since it was opened) throws std::runtime_error with the reason, so qpdf stops with
// an error instead of reading other bytes. Made per QPDF; used on that QPDF's thread.
class PDFFileInput : public InputSource {
public:
    explicit PDFFileInput(std::shared_ptr<const PDFFileSource> file);

    qpdf_offset_t findAndSkipNextEOL() override;
    std::string const& getName() const override;
    qpdf_offset_t tell() override;
    void seek(qpdf_offset_t offset, int whence) override;
    void rewind() override;
    size_t read(char* buffer, size_t length) override;
    void unreadCh(char ch) override;

private:
    // Makes the block holding offset the buffered one.
    void loadBlockAt(qpdf_offset_t offset);

    std::shared_ptr<const PDFFileSource> file_;
    std::string name_;
    qpdf_offset_t position_ = 0;
    std::vector<char> block_;
    qpdf_offset_t blockStart_ = -1;
};

// The renderer's input over a PDFFileSource: a random-access, read-only device, read in the
// blocks of a PDFFileInput (pdfium reads a file in many small pieces). A read that fails because
// the file changed gives zeros, which no PDF syntax reads as anything.
class PDFFileDevice : public QIODevice {
public:
    explicit PDFFileDevice(std::shared_ptr<const PDFFileSource> file);
    bool isSequential() const override { return false; }
    qint64 size() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::shared_ptr<const PDFFileSource> file_;
    PDFFileInput blocks_;
};
