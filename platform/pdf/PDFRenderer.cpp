#include "platform/pdf/PDFRenderer.h"

#include <QPainter>
#include <QThread>

#include "platform/pdf/PDFPixelSize.h"

PDFRenderer::PDFRenderer(QByteArray bytes, const QString& password)
    : bytes_(std::move(bytes)), buffer_(&bytes_) {
    buffer_.open(QIODevice::ReadOnly);
    if (!password.isEmpty()) document_.setPassword(password);
    document_.load(&buffer_);
}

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
    if (!isReady() || pageIndex < 0 || pageIndex >= document_.pageCount() || size.isEmpty() ||
        double(size.width()) * size.height() > maximumRenderPixels)
        return {};
    QPdfDocumentRenderOptions options;
    options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Annotations);
    const QImage page = document_.render(pageIndex, size, options);
    if (page.isNull()) return {};
    // QtPdf leaves what the page does not paint transparent; pages are paper.
    QImage onWhite(size, QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    QPainter painter(&onWhite);
    painter.drawImage(0, 0, page);
    return onWhite;
}
