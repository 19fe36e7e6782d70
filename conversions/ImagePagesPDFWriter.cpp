/*
 * Collects picture pages into one PDFDocument and writes it once. images_ counts the pictures
 * offered and the document's page count the pages made; write() compares the two before touching
 * the disk. write() clears the last path and error first, so each call reports only its own
 * result.
 */
#include "conversions/ImagePagesPDFWriter.h"

#include "documents/FileNaming.h"
#include "documents/LocalFileManager.h"
#include "platform/foundation/FileError.h"
#include "platform/pdf/PDFDocument.h"

ImagePagesPDFWriter::ImagePagesPDFWriter() : document_(std::make_unique<PDFDocument>()) {}

ImagePagesPDFWriter::~ImagePagesPDFWriter() = default;

bool ImagePagesPDFWriter::appendImageFile(const QString& path) {
    const std::shared_ptr<PDFPage> page = PDFPage::fromImageFile(path);
    if (!page) return false;
    // Counted only once a page exists, so an unreadable file does not make write() report
    // pageNotMade.
    ++images_;
    document_->insertPage(*page, document_->pageCount());
    return true;
}

void ImagePagesPDFWriter::appendImage(const QImage& image) {
    // Counted before the page is made: a null picture leaves images_ one above the page count, so
    // write() returns pageNotMade.
    ++images_;
    if (const std::shared_ptr<PDFPage> page = PDFPage::fromImage(image))
        document_->insertPage(*page, document_->pageCount());
}

int ImagePagesPDFWriter::pageCount() const {
    return document_->pageCount();
}

ImagePagesPDFWriter::Outcome ImagePagesPDFWriter::write(const LocalFileManager& store) {
    written_.clear();
    error_.clear();
    if (images_ == 0) return Outcome::noImages;
    if (document_->pageCount() != images_) return Outcome::pageNotMade;

    // A free name in the root folder, so an existing file is never replaced.
    const QUrl destination = store.freeDestination(store.rootFolderURL(), pdfFileName());
    try {
        document_->saveToURL(destination);
    } catch (const FileError& error) {
        error_ = error.localizedDescription();
        return Outcome::writeFailed;
    }
    written_ = destination;
    return Outcome::written;
}
