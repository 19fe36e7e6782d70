/*
 * Paints a widget through a QGraphicsEffect from its CALayer. draw first paints the layer tree
 * (each layer's shadow, then its content, then its sublayers), then the widget's pixmap, cut to
 * rounded corners when the layer masks, then the border. boundingRectFor widens the effect's area
 * with treeBounds and shadowReach, so shadows and sublayers reaching past the widget are not
 * clipped. drawShadow renders a path's silhouette offscreen, blurs its alpha with repeated box
 * passes, tints it and draws it at an offset.
 */
#include "platform/ui/LayerEffect.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/CALayer.h"

namespace {

// One horizontal or vertical running-average pass over the alpha channel.
void boxBlurAlpha(QImage& image, int radius, bool horizontal) {
    // Each pixel of a row or column gets the mean alpha of the 2*radius+1 pixels centred on it,
    // with pixels past the ends counted as 0. Its colour becomes black, since only alpha is kept.
    const int w = image.width();
    const int h = image.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    std::vector<int> source(static_cast<size_t>(length));
    for (int line = 0; line < lines; ++line) {
        auto pixel = [&](int i) -> QRgb& {
            const int x = horizontal ? i : line;
            const int y = horizontal ? line : i;
            return reinterpret_cast<QRgb*>(image.scanLine(y))[x];
        };
        // The original alphas are copied out because pixels are overwritten while the window
        // slides.
        for (int i = 0; i < length; ++i) source[static_cast<size_t>(i)] = qAlpha(pixel(i));
        int sum = 0;
        const int window = 2 * radius + 1;
        // Primes the sum for pixel 0. With radius 2 the window spans -2..2, and the two negative
        // indices add 0.
        for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < length) ? source[static_cast<size_t>(i)] : 0;
        for (int i = 0; i < length; ++i) {
            // With a line of three alpha-255 pixels and radius 1, pixel 0 gets 510/3=170, so edges
            // fade.
            pixel(i) = qRgba(0, 0, 0, sum / window);
            const int leaving = i - radius;
            const int entering = i + radius + 1;
            if (leaving >= 0) sum -= source[static_cast<size_t>(leaving)];
            if (entering < length) sum += source[static_cast<size_t>(entering)];
        }
    }
}

// How far a layer's shadow can reach past its content. Radius 4 with offset (3,-6) gives 8+6=14;
// no opacity gives 0.
qreal shadowReach(const CALayer& layer) {
    if (layer.shadowOpacity() <= 0) return 0;
    return layer.shadowRadius() * 2 +
           std::max(std::abs(layer.shadowOffset().width()), std::abs(layer.shadowOffset().height()));
}

void drawLayerTree(QPainter& painter, const CALayer& layer, const QRectF& bounds, bool drawOwnContent) {
    // The shadow is painted before the content so the content covers it.
    if (layer.shadowOpacity() > 0 && drawOwnContent) {
        LayerDrawing::drawShadow(painter, layer.shadowPath(bounds), layer.shadowColor(), layer.shadowOpacity(),
                                 layer.shadowRadius(),
                                 QPointF(layer.shadowOffset().width(), layer.shadowOffset().height()));
    }
    if (drawOwnContent) layer.drawContent(painter, bounds);
    // Sublayers are painted after their parent, in list order, all within the same bounds.
    for (const CALayer* sublayer : layer.sublayers()) drawLayerTree(painter, *sublayer, bounds, true);
}

QRectF treeBounds(const CALayer& layer, const QRectF& bounds) {
    QRectF area = layer.contentBounds(bounds);
    const qreal reach = shadowReach(layer);
    area.adjust(-reach, -reach, reach, reach);
    // The tree's extent is the union of each layer's content grown by its shadow reach.
    for (const CALayer* sublayer : layer.sublayers()) area = area.united(treeBounds(*sublayer, bounds));
    return area;
}

}  // namespace

namespace LayerDrawing {

void drawShadow(QPainter& painter, const QPainterPath& outline, const QColor& color, qreal opacity, qreal radius,
                const QPointF& offset) {
    if (outline.isEmpty() || opacity <= 0) return;
    // The blur is measured in device pixels; a painter without a device uses ratio 1.
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // A radius of 8 at ratio 2 gives a box radius of round(8*2/2)=8.
    const int blur = std::max(0, qRound(radius * dpr / 2));
    // Three box passes spread alpha up to 3*blur pixels, so a blur of 8 needs 24 pixels of room;
    // the extra 2 leaves slack at the image edge, giving 26.
    const int margin = blur * 3 + 2;
    const QRectF area = outline.boundingRect();
    QImage shape((area.size() * dpr).toSize() + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32_Premultiplied);
    // An empty or oversized size yields a null image, and then nothing is drawn.
    if (shape.isNull()) return;
    shape.fill(Qt::transparent);
    {
        QPainter p(&shape);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(margin, margin);
        p.scale(dpr, dpr);
        // Maps the outline's top-left to (margin, margin) in device pixels.
        p.translate(-area.topLeft());
        p.fillPath(outline, Qt::black);
    }
    // Three horizontal-and-vertical box passes approximate a Gaussian blur.
    for (int pass = 0; pass < 3 && blur > 0; ++pass) {
        boxBlurAlpha(shape, blur, true);
        boxBlurAlpha(shape, blur, false);
    }
    {
        QPainter p(&shape);
        // SourceIn keeps the blurred alpha and replaces the colour with the shadow colour.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(shape.rect(), color);
    }
    // Setting the ratio makes drawImage place the image at its logical size.
    shape.setDevicePixelRatio(dpr);
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    // The margin is converted back to logical units so the blurred shape lines up with the outline
    // before offset moves it.
    painter.drawImage(area.topLeft() + offset - QPointF(margin / dpr, margin / dpr), shape);
    painter.restore();
}

}  // namespace LayerDrawing

LayerEffect::LayerEffect(CALayer* layer, QObject* parent) : QGraphicsEffect(parent), layer_(layer) {}

QRectF LayerEffect::boundingRectFor(const QRectF& rect) const {
    // Without a layer or its view the widget's own rect is kept.
    if (!layer_ || !layer_->view()) return rect;
    const QPointF origin = View::boundsOrigin(layer_->view());
    const QRectF bounds(origin, rect.size());
    // treeBounds works in layer coordinates based at the view's bounds origin and is shifted back
    // into rect's coordinates; the union keeps the area at least as large as the widget.
    return treeBounds(*layer_, bounds).translated(rect.topLeft() - origin).united(rect);
}

void LayerEffect::draw(QPainter* painter) {
    if (!layer_ || !layer_->view()) {
        drawSource(painter);
        return;
    }
    const CALayer& layer = *layer_;
    QPoint offset;
    // NoPad makes the pixmap exactly the widget, and offset receives its position in logical
    // painter coordinates.
    const QPixmap content = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    const qreal dpr = content.devicePixelRatioF();
    const QRectF widgetRect(offset, content.size() / dpr);
    const QPointF origin = View::boundsOrigin(layer.view());

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Maps the layer's bounds origin onto the widget's position, so layer drawing lines up with
    // the pixmap.
    painter->translate(offset - origin);
    const QRectF bounds(origin, widgetRect.size());
    drawLayerTree(*painter, layer, bounds, true);
    painter->restore();

    const qreal radius = layer.cornerRadius();
    if (layer.masksToBounds() && radius > 0) {
        // Converted to premultiplied ARGB so DestinationOut can erase alpha; the ratio is kept so
        // the mask paths are in logical units.
        QImage clipped = content.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        clipped.setDevicePixelRatio(dpr);
        QPainter p(&clipped);
        p.setRenderHint(QPainter::Antialiasing);
        // Erase what lies outside the rounded bounds (anti-aliased at the edge).
        p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        QPainterPath inside;
        inside.addRoundedRect(QRectF(QPointF(0, 0), widgetRect.size()), radius, radius);
        QPainterPath outside;
        outside.addRect(QRectF(QPointF(0, 0), widgetRect.size()));
        // Only the part of the rectangle outside the rounded rect is erased.
        p.fillPath(outside.subtracted(inside), Qt::black);
        p.end();
        painter->drawImage(offset, clipped);
    } else {
        painter->drawPixmap(offset, content);
    }

    if (layer.borderWidth() > 0 && layer.borderColor().isValid()) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const qreal half = layer.borderWidth() / 2;
        painter->setPen(QPen(layer.borderColor(), layer.borderWidth()));
        painter->setBrush(Qt::NoBrush);
        // The stroke is inset by half its width so it stays inside the widget, and the radius
        // shrinks by the same amount to follow the corner: width 2 and radius 10 give an inset of
        // 1 and a radius of 9.
        painter->drawRoundedRect(widgetRect.adjusted(half, half, -half, -half), std::max<qreal>(0, radius - half),
                                 std::max<qreal>(0, radius - half));
        painter->restore();
    }
}
