#include "platform/pdf/PDFPageDrawing.h"

#include <QPainter>

#include "platform/pdf/PDFDocument.h"

namespace {

// The media box on white; the part of it that is visible drawn where it lies.
QImage mediaBoxImage(const PDFPage& page, const QSize& pixels) {
    const QRectF media = page.boundsForBox(PDFDisplayBox::mediaBox);
    if ((media & page.boundsForBox(PDFDisplayBox::cropBox)) == media) {
        // The whole media box is visible: the drawn page is the picture itself.
        QImage drawn = page.renderImage(pixels, PDFDisplayBox::mediaBox);
        if (drawn.size() == pixels) return drawn;
    }
    const QSizeF points = page.rotation() % 180 == 0 ? media.size() : media.size().transposed();
    if (points.isEmpty()) return {};
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(pixels.width() / points.width(), pixels.height() / points.height());
    page.drawWithBox(PDFDisplayBox::mediaBox, &painter);
    return image;
}

}  // namespace

QImage drawPageRequest(const PDFDocument& document, const PDFPageDrawingRequest& request) {
    const auto page = document.pageAtIndex(request.pageIndex);
    if (!page || request.pixelSize.isEmpty()) return {};
    switch (request.kind) {
    case PDFPageDrawingRequest::Kind::exact: return page->renderImage(request.pixelSize, request.box);
    case PDFPageDrawingRequest::Kind::fitted: return page->thumbnailOfSize(QSizeF(request.pixelSize), request.box);
    case PDFPageDrawingRequest::Kind::pageImage: return mediaBoxImage(*page, request.pixelSize);
    }
    return {};
}
