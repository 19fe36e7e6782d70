/*
 * Builds and draws UIImage values from bitmaps, SVG data, icons, catalogue resources and system
 * symbols. Each constructor or lookup fills one of three stores: image_, svg_ or icon_. pixmap()
 * paints whichever is set onto a transparent canvas, checking svg_ first, then image_, then icon_,
 * and recolours templates with the tint. Scalable pictures and icons keep their size in size_,
 * while bitmaps report theirs from the image itself.
 */
#include "platform/ui/UIImage.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include "platform/ui/SystemSymbols.h"

namespace {
// Searched for in the raw SVG bytes, so its presence anywhere in the file marks the picture as a
// template, not only on the root element.
const QByteArray kTemplateMarker = QByteArrayLiteral("data-rendering=\"template\"");
}

UIImage::UIImage(const QImage& image) : image_(image) {}

UIImage::UIImage(const QIcon& icon, const QSizeF& size) : icon_(icon), size_(size) {
    // An icon given without a size takes its first listed available size, or 24 by 24 when the
    // icon lists none.
    if (size_.isEmpty() && !icon.isNull()) {
        const QList<QSize> sizes = icon.availableSizes();
        size_ = sizes.isEmpty() ? QSizeF(24, 24) : QSizeF(sizes.first());
    }
}

UIImage UIImage::fromSvgData(const QByteArray& svg) {
    auto renderer = std::make_shared<QSvgRenderer>(svg);
    if (!renderer->isValid()) return {};
    UIImage image;
    image.svg_ = std::move(renderer);
    // The natural size is the viewBox; when that is empty, the renderer's default size is used
    // instead.
    image.size_ = image.svg_->viewBoxF().size();
    if (image.size_.isEmpty()) image.size_ = image.svg_->defaultSize();
    return image;
}

UIImage UIImage::imageNamed(const QString& name) {
    if (name.isEmpty()) return {};
    const QString base = QStringLiteral(":/images/") + name;
    QFile svg(base + QStringLiteral(".svg"));
    if (svg.open(QIODevice::ReadOnly)) {
        const QByteArray data = svg.readAll();
        const UIImage image = fromSvgData(data);
        // The catalogue SVG is tried first; the PNG path is read only when the SVG cannot be
        // opened.
        return data.contains(kTemplateMarker) ? image.withRenderingMode(RenderingMode::alwaysTemplate) : image;
    }
    return imageWithContentsOfFile(base + QStringLiteral(".png"));
}

UIImage UIImage::systemImageNamed(const QString& name) {
    const QByteArray svg = SystemSymbols::svg(name);
    if (svg.isEmpty()) return {};
    return fromSvgData(svg).withRenderingMode(RenderingMode::alwaysTemplate);
}

UIImage UIImage::imageWithContentsOfFile(const QString& path) {
    QImageReader reader(path);
    // Applies the orientation stored in the file, so a rotated photo comes out upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    return image.isNull() ? UIImage() : UIImage(image);
}

UIImage UIImage::imageWithData(const QByteArray& data) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    UIImage image(reader.read());
    // The bytes are kept only after a successful decode, so a null image always has empty
    // encodedData().
    if (!image.isNull()) image.encoded_ = data;
    return image;
}

bool UIImage::isNull() const {
    return image_.isNull() && !svg_ && icon_.isNull();
}

QSizeF UIImage::size() const {
    // Divides by the device pixel ratio: a 200×100 bitmap at ratio 2 reports 100×50 points.
    if (!image_.isNull()) return QSizeF(image_.size()) / image_.devicePixelRatio();
    return size_;
}

UIImage UIImage::withRenderingMode(RenderingMode mode) const {
    UIImage copy = *this;
    copy.mode_ = mode;
    return copy;
}

bool UIImage::isTemplate() const {
    return mode_ == RenderingMode::alwaysTemplate;
}

QPixmap UIImage::pixmap(const QSizeF& size, const QColor& tint, qreal devicePixelRatio) const {
    if (isNull() || size.isEmpty()) return {};
    // The canvas is sized in device pixels: 24×24 points at ratio 2 gives a 48×48 canvas.
    const QSize pixels = (size * devicePixelRatio).toSize();
    QImage canvas(pixels, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        if (svg_) {
            svg_->render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
        } else if (!image_.isNull()) {
            painter.drawImage(QRectF(QPointF(0, 0), QSizeF(pixels)), image_);
        } else {
            painter.drawPixmap(QPoint(0, 0), icon_.pixmap(pixels));
        }
        // SourceIn keeps the drawn alpha and replaces the colour with the tint; an invalid tint
        // leaves a template in its own colours.
        if (isTemplate() && tint.isValid()) {
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(canvas.rect(), tint);
        }
    }
    QPixmap result = QPixmap::fromImage(canvas);
    result.setDevicePixelRatio(devicePixelRatio);
    return result;
}

QImage UIImage::toImage() const {
    if (!image_.isNull()) return image_;
    // Scalable pictures and icons fall back to 24 by 24 when they have no natural size.
    return pixmap(size_.isEmpty() ? QSizeF(24, 24) : size_).toImage();
}

bool UIImage::operator==(const UIImage& other) const {
    // Icons compare by cache key and SVGs by the shared renderer's identity, so two images loaded
    // separately from the same SVG data are unequal; encodedData is not compared.
    return image_ == other.image_ && svg_ == other.svg_ && icon_.cacheKey() == other.icon_.cacheKey() &&
           mode_ == other.mode_;
}
