/*
 * Lets the user choose a square crop of an image. crop_ is held in image pixels. paintEvent fits
 * the image inside a 16-pixel inset, maps crop_ through scale() into widget coordinates, dims the
 * area outside it, and draws the frame, thirds and corner arms. A press near a corner starts a
 * resize anchored at the opposite corner, and a press inside starts a move. Pointer positions are
 * turned back into image pixels, and every change goes through setCropRect, which keeps the crop
 * inside the image.
 */
#include "platform/media/PhotoCropView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {
// Widget-pixel margin left around the fitted image.
constexpr qreal kInset = 16;
// Widget-pixel distance from a frame corner within which a press grabs that corner.
constexpr qreal kHandleReach = 22;
// Smallest side, in image pixels, that resizing makes.
constexpr int kSmallestSide = 16;
}  // namespace

PhotoCropView::PhotoCropView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("cropView"));
    setAccessibleName(QStringLiteral("Move and Scale"));
    setMouseTracking(false);
}

void PhotoCropView::setImage(const QImage& image) {
    image_ = image;
    // Starts with the largest centred square: a 400x300 image gets side 300 at (50, 0).
    const int side = std::min(image.width(), image.height());
    setCropRect(QRect((image.width() - side) / 2, (image.height() - side) / 2, side, side));
}

void PhotoCropView::setCropRect(const QRect& rect) {
    const QRect bounds = image_.rect();
    // An oversized rect is first cut to the image's size and then slid inside rather than clipped.
    // A 100-wide rect at left 350 in a 400-wide image moves to left 300.
    QRect kept = rect.normalized();
    kept.setWidth(std::min(kept.width(), bounds.width()));
    kept.setHeight(std::min(kept.height(), bounds.height()));
    kept.moveLeft(std::clamp(kept.left(), 0, std::max(0, bounds.width() - kept.width())));
    kept.moveTop(std::clamp(kept.top(), 0, std::max(0, bounds.height() - kept.height())));
    crop_ = kept & bounds;
    update();
}

QImage PhotoCropView::croppedImage() const {
    // An empty crop (no image) gives the whole image back.
    return crop_.isEmpty() ? image_ : image_.copy(crop_);
}

QRectF PhotoCropView::imageFrame() const {
    if (image_.isNull()) return {};
    const QRectF area = QRectF(rect()).adjusted(kInset, kInset, -kInset, -kInset);
    // The image is scaled to fit the inset area, aspect kept, and centred in it.
    const QSizeF shown = QSizeF(image_.size()).scaled(area.size(), Qt::KeepAspectRatio);
    return QRectF(area.center() - QPointF(shown.width() / 2, shown.height() / 2), shown);
}

qreal PhotoCropView::scale() const {
    // Widget pixels per image pixel: a 400-pixel-wide image shown 200 wide gives 0.5.
    return image_.isNull() ? 1.0 : imageFrame().width() / image_.width();
}

QRectF PhotoCropView::cropFrame() const {
    const QRectF frame = imageFrame();
    const qreal s = scale();
    return QRectF(frame.left() + crop_.left() * s, frame.top() + crop_.top() * s, crop_.width() * s,
                  crop_.height() * s);
}

void PhotoCropView::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (image_.isNull()) return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(imageFrame(), image_);
    const QRectF crop = cropFrame();
    QPainterPath outside;
    outside.addRect(rect());
    // Two rects in one path fill with the odd-even rule, so only the part outside the crop is
    // darkened.
    outside.addRect(crop);
    painter.fillPath(outside, QColor(0, 0, 0, 150));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.drawRect(crop);
    // Thirds, as a guide.
    painter.setPen(QPen(QColor(255, 255, 255, 90), 1));
    for (int i = 1; i < 3; ++i) {
        painter.drawLine(QPointF(crop.left() + crop.width() * i / 3, crop.top()),
                         QPointF(crop.left() + crop.width() * i / 3, crop.bottom()));
        painter.drawLine(QPointF(crop.left(), crop.top() + crop.height() * i / 3),
                         QPointF(crop.right(), crop.top() + crop.height() * i / 3));
    }
    painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::SquareCap));
    // Corner arms are 18 pixels, or a third of the crop's width when that is smaller.
    const qreal arm = std::min<qreal>(18, crop.width() / 3);
    for (const QPointF& corner : {crop.topLeft(), crop.topRight(), crop.bottomLeft(), crop.bottomRight()}) {
        // Comparing with the crop's edges makes each arm point inwards from its corner.
        const qreal dx = corner.x() == crop.left() ? arm : -arm;
        const qreal dy = corner.y() == crop.top() ? arm : -arm;
        painter.drawLine(corner, corner + QPointF(dx, 0));
        painter.drawLine(corner, corner + QPointF(0, dy));
    }
}

void PhotoCropView::mousePressEvent(QMouseEvent* event) {
    if (image_.isNull() || event->button() != Qt::LeftButton) return;
    const QPointF p = event->position();
    const QRectF crop = cropFrame();
    dragStart_ = p;
    cropAtDragStart_ = crop_;
    // QRect's right() and bottom() are one short of the far edge, hence the +1. A 300-square crop
    // at (50, 0) has bottomRight (349, 299), and the anchor becomes (350, 300).
    const QList<std::pair<QPointF, QPoint>> corners{{crop.topLeft(), crop_.bottomRight() + QPoint(1, 1)},
                                                    {crop.topRight(), QPoint(crop_.left(), crop_.bottom() + 1)},
                                                    {crop.bottomLeft(), QPoint(crop_.right() + 1, crop_.top())},
                                                    {crop.bottomRight(), crop_.topLeft()}};
    for (const auto& [corner, opposite] : corners) {
        // Corners are tested before the interior, so a press near a corner resizes even when it is
        // inside the crop.
        if (QLineF(corner, p).length() <= kHandleReach) {
            drag_ = Drag::resize;
            anchor_ = opposite;
            return;
        }
    }
    // A press outside both the corners and the crop starts no drag, and the following moves are
    // ignored.
    drag_ = crop.contains(p) ? Drag::move : Drag::none;
}

void PhotoCropView::mouseMoveEvent(QMouseEvent* event) {
    if (drag_ == Drag::none) return;
    const qreal s = scale();
    if (drag_ == Drag::move) {
        // The offset is measured from the press, not the last event, and converted to image
        // pixels: 20 widget pixels at scale 0.5 move the crop 40. setCropRect pins it at the
        // image's edge.
        const QPointF moved = (event->position() - dragStart_) / s;
        setCropRect(cropAtDragStart_.translated(qRound(moved.x()), qRound(moved.y())));
        return;
    }
    // Resizing keeps the frame square, grown from the fixed corner towards the pointer.
    const QRectF frame = imageFrame();
    // The pointer in image pixels, relative to the image's top left.
    const QPointF p = (event->position() - frame.topLeft()) / s;
    const qreal dx = p.x() - anchor_.x();
    const qreal dy = p.y() - anchor_.y();
    // Room from the anchor to the image's edge on the pointer's side.
    const int maxWidth = dx < 0 ? anchor_.x() : image_.width() - anchor_.x();
    const int maxHeight = dy < 0 ? anchor_.y() : image_.height() - anchor_.y();
    // The side follows the larger of the two distances and is bounded by that room. With anchor
    // (350, 300) in a 400x300 image and the pointer at (100, 150), dx is -250 and dy is -150, the
    // room is 350 by 300, and the side is 250, giving the rect (100, 50, 250, 250).
    const int side = std::clamp(int(std::max(std::abs(dx), std::abs(dy))), kSmallestSide,
                                std::max(kSmallestSide, std::min(maxWidth, maxHeight)));
    const int left = dx < 0 ? anchor_.x() - side : anchor_.x();
    const int top = dy < 0 ? anchor_.y() - side : anchor_.y();
    setCropRect(QRect(left, top, side, side));
}

void PhotoCropView::mouseReleaseEvent(QMouseEvent* event) {
    Q_UNUSED(event);
    // Releasing any button ends the drag.
    drag_ = Drag::none;
}
