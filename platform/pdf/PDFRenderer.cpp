/*
 * Draws a document's pages with QtPdf from the drawing source it is built over, and lays each
 * drawn page on white. The constructor chooses the device QtPdf reads: a buffer over its own copy
 * of the bytes, or a device over a file still unchanged. For a changed file it loads nothing, so
 * isReady stays false and render answers null.
 */
#include "platform/pdf/PDFRenderer.h"

#include <QThread>

#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFFileInput.h"
#include "platform/pdf/PDFPixelSize.h"

PDFRenderer::PDFRenderer(const PDFDrawingSource& source) : pageNotToDraw_(source.pageNotToDraw) {
    if (!source.file) {
        // The buffer points at bytes_, which is declared before device_ and document_ and so is
        // destroyed after them.
        bytes_ = source.bytes;
        device_ = std::make_unique<QBuffer>(&bytes_);
        device_->open(QIODevice::ReadOnly);
    } else if (source.file->isUnchanged()) {
        device_ = std::make_unique<PDFFileDevice>(source.file);
    } else {
        return;
    }
    load(source.password);
}

void PDFRenderer::load(const QString& password) {
    // An empty password stands for none.
    if (!password.isEmpty()) document_.setPassword(password);
    document_.load(device_.get());
}

namespace {

// The picture laid on white, blended in place: a page is mostly fully painted or fully bare, and
// one pass over its pixels costs far less than painting it onto a second bitmap.
QImage onWhitePaper(QImage picture) {
    const QImage::Format format = picture.format();
    if (format != QImage::Format_ARGB32 && format != QImage::Format_ARGB32_Premultiplied)
        picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const bool premultiplied = picture.format() == QImage::Format_ARGB32_Premultiplied;
    const auto blend = [premultiplied](int colour, int alpha) {
        // Premultiplied colour already carries alpha, so white's share is added: colour 64, alpha
        // 128 gives 191. Otherwise it is a rounded mix: colour 0, alpha 128 gives (32385+127)/255
        // = 127.
        return premultiplied ? colour + 255 - alpha : (colour * alpha + 255 * (255 - alpha) + 127) / 255;
    };
    for (int y = 0; y < picture.height(); ++y) {
        auto* pixel = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (auto* const end = pixel + picture.width(); pixel != end; ++pixel) {
            const int alpha = qAlpha(*pixel);
            if (alpha == 255) continue;
            *pixel = alpha == 0
                         ? qRgb(255, 255, 255)
                         : qRgb(blend(qRed(*pixel), alpha), blend(qGreen(*pixel), alpha), blend(qBlue(*pixel), alpha));
        }
    }
    // Every pixel is opaque now, so RGB32 reads the same bytes without copying them.
    picture.reinterpretAsFormat(QImage::Format_RGB32);
    return picture;
}

}  // namespace

bool PDFRenderer::isReady() const {
    return document_.status() == QPdfDocument::Status::Ready;
}

int PDFRenderer::pageCount() const {
    return isReady() ? document_.pageCount() : 0;
}

QThread* PDFRenderer::thread() const {
    return document_.thread();
}

QImage PDFRenderer::render(int pageIndex, const QSize& size) {
    // The area is computed in double so that width times height cannot overflow int.
    if (!isReady() || pageIndex < 0 || pageIndex >= document_.pageCount() || pageIndex == pageNotToDraw_ ||
        size.isEmpty() || double(size.width()) * size.height() > maximumRenderPixels)
        return {};
    QPdfDocumentRenderOptions options;
    options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Annotations);
    QImage page = document_.render(pageIndex, size, options);
    if (page.isNull()) return {};
    // QtPdf leaves what the page does not paint transparent; pages are paper.
    return onWhitePaper(std::move(page));
}
