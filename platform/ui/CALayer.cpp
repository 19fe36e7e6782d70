/*
 * Keeps a layer's drawing properties and a tree of sublayers. Every setter stores its value and
 * emits changed, and each sublayer's changed is forwarded to its superlayer, so a change anywhere
 * reaches the root layer. Ownership follows QObject parenting: a sublayer's parent is its
 * superlayer. Subclasses override drawContent, contentBounds and shadowPath; CAShapeLayer draws
 * its path over the base background and casts its shadow from that path.
 */
#include "platform/ui/CALayer.h"

#include <QPainter>

CALayer::CALayer(QObject* parent) : QObject(parent) {}

// Only emits: nothing is drawn here, and it fires even when a setter stores the value it already
// had.
void CALayer::setNeedsDisplay() {
    Q_EMIT changed();
}

void CALayer::setCornerRadius(qreal radius) {
    cornerRadius_ = radius;
    setNeedsDisplay();
}

void CALayer::setMasksToBounds(bool masks) {
    masksToBounds_ = masks;
    setNeedsDisplay();
}

void CALayer::setBorderWidth(qreal width) {
    borderWidth_ = width;
    setNeedsDisplay();
}

void CALayer::setBorderColor(const QColor& color) {
    borderColor_ = color;
    setNeedsDisplay();
}

void CALayer::setBackgroundColor(const QColor& color) {
    backgroundColor_ = color;
    setNeedsDisplay();
}

void CALayer::setShadowColor(const QColor& color) {
    shadowColor_ = color;
    setNeedsDisplay();
}

void CALayer::setShadowOpacity(qreal opacity) {
    shadowOpacity_ = opacity;
    setNeedsDisplay();
}

void CALayer::setShadowRadius(qreal radius) {
    shadowRadius_ = radius;
    setNeedsDisplay();
}

void CALayer::setShadowOffset(const QSizeF& offset) {
    shadowOffset_ = offset;
    setNeedsDisplay();
}

void CALayer::addSublayer(CALayer* layer) {
    insertSublayer(layer, static_cast<int>(sublayers_.size()));
}

void CALayer::insertSublayer(CALayer* layer, int index) {
    if (!layer || layer == this) return;
    // Detaching first drops any old list entry and connection, so re-adding a layer to the same
    // superlayer moves it instead of listing it twice.
    layer->removeFromSuperlayer();
    layer->setParent(this);
    // Out-of-range indices are clamped: with 3 sublayers, index 9 appends at 3 and -2 inserts at
    // 0.
    sublayers_.insert(std::clamp(index, 0, static_cast<int>(sublayers_.size())), layer);
    connect(layer, &CALayer::changed, this, &CALayer::changed);
    setNeedsDisplay();
}

void CALayer::replaceSublayer(CALayer* oldLayer, CALayer* newLayer) {
    const auto index = sublayers_.indexOf(oldLayer);
    // A layer that is not listed here, a null newLayer or newLayer equal to oldLayer leaves the
    // tree as it is.
    if (index < 0 || !newLayer || newLayer == oldLayer) return;
    oldLayer->removeFromSuperlayer();
    delete oldLayer;
    // The index was read while oldLayer was still listed, so newLayer takes its slot.
    insertSublayer(newLayer, static_cast<int>(index));
}

void CALayer::removeFromSuperlayer() {
    CALayer* super = superlayer();
    // A layer parented to a non-layer, or to a layer that does not list it, keeps its parent.
    if (!super) return;
    disconnect(this, &CALayer::changed, super, &CALayer::changed);
    super->sublayers_.removeOne(this);
    // From here the layer has no owner until it is added somewhere again.
    setParent(nullptr);
    // The former superlayer reports a change because its picture lost this sublayer.
    super->setNeedsDisplay();
}

CALayer* CALayer::superlayer() const {
    auto* super = qobject_cast<CALayer*>(parent());
    // A layer parent alone is not enough: a layer created with a layer parent but never added is
    // no sublayer.
    return super && super->sublayers_.contains(const_cast<CALayer*>(this)) ? super : nullptr;
}

QPainterPath CALayer::shadowPath(const QRectF& bounds) const {
    QPainterPath path;
    path.addRoundedRect(bounds, cornerRadius_, cornerRadius_);
    return path;
}

QRectF CALayer::contentBounds(const QRectF& bounds) const {
    return bounds;
}

void CALayer::drawContent(QPainter& painter, const QRectF& bounds) const {
    // An invalid or fully transparent background paints nothing at all.
    if (!backgroundColor_.isValid() || backgroundColor_.alpha() == 0) return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(backgroundColor_);
    painter.drawRoundedRect(bounds, cornerRadius_, cornerRadius_);
}

void CAShapeLayer::setPath(const QPainterPath& path) {
    path_ = path;
    setNeedsDisplay();
}

void CAShapeLayer::setFillColor(const QColor& color) {
    fillColor_ = color;
    setNeedsDisplay();
}

void CAShapeLayer::setStrokeColor(const QColor& color) {
    strokeColor_ = color;
    setNeedsDisplay();
}

void CAShapeLayer::setLineWidth(qreal width) {
    lineWidth_ = width;
    setNeedsDisplay();
}

void CAShapeLayer::drawContent(QPainter& painter, const QRectF& bounds) const {
    CALayer::drawContent(painter, bounds);
    painter.setBrush(fillColor_.isValid() ? QBrush(fillColor_) : Qt::NoBrush);
    // The stroke is drawn only with a valid colour and a positive width; an invalid fill colour
    // leaves the path unfilled.
    painter.setPen(strokeColor_.isValid() && lineWidth_ > 0 ? QPen(strokeColor_, lineWidth_) : QPen(Qt::NoPen));
    painter.drawPath(path_);
}

QRectF CAShapeLayer::contentBounds(const QRectF& bounds) const {
    // Path box grown by the line width on every side, then united with bounds: a path spanning
    // 0..10 with width 2 covers -2..12.
    return path_.boundingRect().adjusted(-lineWidth_, -lineWidth_, lineWidth_, lineWidth_).united(bounds);
}

QPainterPath CAShapeLayer::shadowPath(const QRectF&) const {
    // The shadow follows the path whatever the bounds are.
    return path_;
}
