#pragma once

#include <QByteArray>
#include <QImage>
#include <memory>

struct PDFStorage;

// Builds one-page documents that show an image at one point per pixel. Internal to the PDF
// layer; PDFPage::fromImage and fromImageData are the public face.
namespace PDFImagePage {

// Encoded image data. A JPEG is embedded as it is; anything else is decoded. Null when the data
// is no image.
std::shared_ptr<PDFStorage> fromEncoded(const QByteArray& data);

// Decoded pixels, flattened onto white and Flate-compressed. Null for a null image.
std::shared_ptr<PDFStorage> fromPixels(const QImage& image);

}  // namespace PDFImagePage
