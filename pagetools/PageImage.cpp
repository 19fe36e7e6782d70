#include "pagetools/PageImage.h"

#include <QCache>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFPage.h"
#include "platform/pdf/PDFPageDrawer.h"
#include "platform/pdf/PDFPixelSize.h"

namespace {
// Thumbnails kept per loaded document, in bytes.
constexpr qsizetype kThumbnailCacheBytes = 48 * 1024 * 1024;
// Pixels of one full-size page image at most: a poster-sized page would otherwise take more
// than a drawing helper may hold.
constexpr qreal kMaximumPageImagePixels = 16e6;

QSizeF displayedSize(const PDFPage& page) {
    const QSizeF box = page.boundsForBox(PDFDisplayBox::mediaBox).size();
    return page.rotation() % 180 == 0 ? box : box.transposed();
}
}  // namespace

// A loaded PDF: its bytes (for workers to open their own copy), the main thread's document and
// the drawer of its pages.
struct PageSource {
    QByteArray data;
    std::shared_ptr<PDFDocument> document;
    std::unique_ptr<PDFPageDrawer> drawer;
    QCache<QString, QImage> thumbnails{kThumbnailCacheBytes};
};

PageImage::PageImage(std::shared_ptr<PageSource> source, int pageIndex)
    : source_(std::move(source)), pageIndex_(pageIndex) {
    if (const auto page = source_->document->pageAtIndex(pageIndex)) size_ = displayedSize(*page);
}

quint64 PageImage::drawThumbnail(const QSizeF& size, qreal devicePixelRatio, QObject* context,
                                 const std::function<void(const QImage&)>& done) const {
    const QSize pixels = boundedPixelSize(size * devicePixelRatio);
    if (pixels.isEmpty()) {
        done({});
        return 0;
    }
    const QString key = QStringLiteral("%1/%2x%3").arg(pageIndex_).arg(pixels.width()).arg(pixels.height());
    if (const QImage* cached = source_->thumbnails.object(key)) {
        done(*cached);
        return 0;
    }
    // Held weakly: the drawer keeps its requests, and the source owns the drawer.
    const std::weak_ptr<PageSource> weakSource = source_;
    return source_->drawer->draw({pageIndex_, pixels, PDFDisplayBox::mediaBox, PDFPageDrawingRequest::Kind::fitted},
                                 PDFPageDrawer::Priority::shown, context,
                                 [weakSource, key, devicePixelRatio, done](const PDFPageDrawingResult& result) {
                                     QImage image = result.image;
                                     const auto source = weakSource.lock();
                                     if (!image.isNull() && source) {
                                         image.setDevicePixelRatio(devicePixelRatio);
                                         source->thumbnails.insert(key, new QImage(image),
                                                                   qMax<qsizetype>(1, image.sizeInBytes()));
                                     }
                                     done(image);
                                 });
}

void PageImage::cancelThumbnail(quint64 ticket) const {
    if (ticket != 0) source_->drawer->cancel(ticket);
}

QList<PageImage> loadPageImages(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    auto source = std::make_shared<PageSource>();
    source->data = file.readAll();
    source->document = PDFDocument::fromData(source->data);
    if (!source->document) return {};
    source->drawer = std::make_unique<PDFPageDrawer>(*source->document);
    QList<PageImage> pages;
    for (int i = 0; i < source->document->pageCount(); ++i) pages.append(PageImage(source, i));
    return pages;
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
    const QSizeF size = page.size();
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
    PDFPageDrawingResult drawn = page.source()->drawer->drawAndWait(
        {page.pageIndex(), pixels, PDFDisplayBox::mediaBox, PDFPageDrawingRequest::Kind::pageImage});
    if (drawn.image.size() != pixels) {
        failure_ = drawn.error;
        return {};
    }
    drawn.image.setDevicePixelRatio(scale);
    return drawn.image;
}
