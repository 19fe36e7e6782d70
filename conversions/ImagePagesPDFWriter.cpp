#include "conversions/ImagePagesPDFWriter.h"

#include <cerrno>
#include <cstring>

#include "documents/FileNaming.h"
#include "documents/LocalFileManager.h"
#include "platform/foundation/URL.h"
#include "platform/pdf/PDFDocument.h"

ImagePagesPDFWriter::ImagePagesPDFWriter() : document_(std::make_unique<PDFDocument>()) {}

ImagePagesPDFWriter::~ImagePagesPDFWriter() = default;

bool ImagePagesPDFWriter::appendImageFile(const QString& path) {
    const std::shared_ptr<PDFPage> page = PDFPage::fromImageFile(path);
    if (!page) return false;
    ++images_;
    document_->insertPage(*page, document_->pageCount());
    return true;
}

void ImagePagesPDFWriter::appendImage(const QImage& image) {
    ++images_;
    if (const std::shared_ptr<PDFPage> page = PDFPage::fromImage(image)) document_->insertPage(*page, document_->pageCount());
}

int ImagePagesPDFWriter::pageCount() const {
    return document_->pageCount();
}

ImagePagesPDFWriter::Outcome ImagePagesPDFWriter::write(const LocalFileManager& store) {
    written_.clear();
    error_.clear();
    reason_.clear();
    if (images_ == 0) return Outcome::noImages;
    if (document_->pageCount() != images_) return Outcome::pageNotMade;

    const QUrl destination = store.freeDestination(store.rootFolderURL(), pdfFileName());
    // The write reports only that it failed; the system's reason is what the failing call
    // left in errno.
    errno = 0;
    if (!document_->writeToURL(destination)) {
        const int err = errno;
        if (err != 0) reason_ = QString::fromLocal8Bit(std::strerror(err));
        error_ = QStringLiteral("The file \u201c%1\u201d couldn\u2019t be saved").arg(lastPathComponent(destination)) +
                 (reason_.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + reason_ + QLatin1Char('.'));
        return Outcome::writeFailed;
    }
    written_ = destination;
    return Outcome::written;
}
