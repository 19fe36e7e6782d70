#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>

struct PDFStorage;

// Builds one-page documents that show an image at one point per pixel. Internal to the PDF
// layer; PDFPage::fromImage, fromImageData and fromImageFile are the public face.
namespace PDFImagePage {

// Encoded image data. A JPEG is embedded as it is; anything else is decoded. Null when the data
// is no image, or a JPEG whose declared size its data cannot hold.
std::shared_ptr<PDFStorage> fromEncoded(const QByteArray& data);

// The image file at path. A JPEG is embedded as it is and read from the file when the document
// is written (JPEGFileData); anything else is decoded now. Null as fromEncoded, or when the
// file cannot be read.
std::shared_ptr<PDFStorage> fromFile(const QString& path);

// Decoded pixels, flattened onto white and Flate-compressed. Null for a null image.
std::shared_ptr<PDFStorage> fromPixels(const QImage& image);

}  // namespace PDFImagePage
