#include "conversions/ImagePagesPDFWriter.h"

#include <QSaveFile>

#include "documents/FileNaming.h"
#include "documents/LocalFileManager.h"
#include "platform/foundation/URL.h"
#include "platform/pdf/PDFDocument.h"

ImagePagesPDFWriter::ImagePagesPDFWriter() : document_(std::make_unique<PDFDocument>()) {}

ImagePagesPDFWriter::~ImagePagesPDFWriter() = default;

void ImagePagesPDFWriter::appendImageData(const QByteArray& encodedImage) {
    ++images_;
    if (const std::shared_ptr<PDFPage> page = PDFPage::fromImageData(encodedImage))
        document_->insertPage(*page, document_->pageCount());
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
    if (images_ == 0) return Outcome::noImages;
    if (document_->pageCount() != images_) return Outcome::pageNotMade;
    const QByteArray data = document_->dataRepresentation();
    if (data.isEmpty()) return Outcome::pageNotMade;

    const QUrl destination = store.freeDestination(store.rootFolderURL(), pdfFileName());
    QSaveFile file(urlPath(destination));
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        error_ = QStringLiteral("The file \u201c%1\u201d couldn\u2019t be saved: %2")
                     .arg(lastPathComponent(destination), file.errorString());
        return Outcome::writeFailed;
    }
    written_ = destination;
    return Outcome::written;
}
