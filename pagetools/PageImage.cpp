#include "pagetools/PageImage.h"

#include <QCache>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFPage.h"
#include "platform/pdf/PDFPixelSize.h"

namespace {
// Thumbnails kept per loaded document, in bytes.
constexpr qsizetype kThumbnailCacheBytes = 48 * 1024 * 1024;
// Pixels of one full-size page image at most; a poster-sized page would otherwise take gigabytes.
constexpr qreal kMaximumPageImagePixels = 64e6;

QSizeF displayedSize(const PDFPage& page) {
    const QSizeF box = page.boundsForBox(PDFDisplayBox::mediaBox).size();
    return page.rotation() % 180 == 0 ? box : box.transposed();
}
}  // namespace

// A loaded PDF: its bytes (for workers to open their own copy) and the main thread's document.
struct PageSource {
    QByteArray data;
    std::shared_ptr<PDFDocument> document;
    QCache<QString, QImage> thumbnails{kThumbnailCacheBytes};
};

PageImage::PageImage(std::shared_ptr<PageSource> source, int pageIndex)
    : source_(std::move(source)), pageIndex_(pageIndex) {
    if (const auto page = source_->document->pageAtIndex(pageIndex)) size_ = displayedSize(*page);
}

QImage PageImage::thumbnail(const QSizeF& size, qreal devicePixelRatio) const {
    const QSize pixels = boundedPixelSize(size * devicePixelRatio);
    if (pixels.isEmpty()) return {};
    const QString key = QStringLiteral("%1/%2x%3").arg(pageIndex_).arg(pixels.width()).arg(pixels.height());
    if (const QImage* cached = source_->thumbnails.object(key)) return *cached;
    const auto page = source_->document->pageAtIndex(pageIndex_);
    if (!page) return {};
    QImage image = page->thumbnailOfSize(QSizeF(pixels), PDFDisplayBox::mediaBox);
    if (image.isNull()) return {};
    image.setDevicePixelRatio(devicePixelRatio);
    source_->thumbnails.insert(key, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes()));
    return image;
}

QList<PageImage> loadPageImages(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    auto source = std::make_shared<PageSource>();
    source->data = file.readAll();
    source->document = PDFDocument::fromData(source->data);
    if (!source->document) return {};
    QList<PageImage> pages;
    for (int i = 0; i < source->document->pageCount(); ++i) pages.append(PageImage(source, i));
    return pages;
}

QImage renderPageImage(const PDFPage& page, qreal scale) {
    const QSizeF size = displayedSize(page);
    if (size.isEmpty()) return {};
    const qreal pixelCount = size.width() * size.height() * scale * scale;
    if (pixelCount > kMaximumPageImagePixels) scale *= std::sqrt(kMaximumPageImagePixels / pixelCount);
    // A page smaller than a pixel still gets one, so no page of a tool's output goes missing.
    QSize pixels = boundedPixelSize(size * scale).expandedTo(QSize(1, 1));
    // Rounding the sides may pass the limit by a row or a column: whole pixels below it then.
    if (double(pixels.width()) * pixels.height() > kMaximumPageImagePixels) {
        const auto below = [](double side) { return std::max(1, int(std::min(side, double(maximumPixelSide)))); };
        pixels = QSize(below(size.width() * scale), below(size.height() * scale));
    }
    QImage drawn = page.renderImage(pixels, PDFDisplayBox::mediaBox);
    if (drawn.isNull()) return {};
    drawn.setDevicePixelRatio(scale);
    return drawn;
}

qreal pageImageScale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return qMax<qreal>(2.0, screen ? screen->devicePixelRatio() : 1.0);
}

std::shared_ptr<PDFDocument> PageSourceCopies::documentOf(const PageImage& page) {
    const PageSource* source = page.source().get();
    for (const auto& [known, opened] : documents_) {
        if (known == source) return opened;
    }
    std::shared_ptr<PDFDocument> document = PDFDocument::fromData(source->data, openError_);
    documents_.append({source, document});
    return document;
}

QImage PageImageRenderer::render(const PageImage& page, qreal scale) {
    const std::shared_ptr<PDFDocument> document = copies_.documentOf(page);
    if (!document) {
        failure_ = copies_.openError();
        return {};
    }
    const auto pdfPage = document->pageAtIndex(page.pageIndex());
    QImage picture = pdfPage ? renderPageImage(*pdfPage, scale) : QImage();
    if (picture.isNull()) failure_ = document->lastError();
    return picture;
}
