/*
 * Paints a UIImage scaled into the widget according to the content mode, centred and clipped to
 * the widget. Template pictures are drawn in the tint colour, which is the explicit tint or else
 * the palette's Highlight. The setters schedule a repaint; setImage also updates geometry, because
 * the size hint follows the image.
 */
#include "platform/ui/UIImageView.h"

#include <QPainter>

UIImageView::UIImageView(QWidget* parent) : QWidget(parent) {}

UIImageView::UIImageView(const UIImage& image, QWidget* parent) : QWidget(parent), image_(image) {}

void UIImageView::setImage(const UIImage& image) {
    image_ = image;
    updateGeometry();
    update();
}

QColor UIImageView::tintColor() const {
    return tint_.isValid() ? tint_ : palette().color(QPalette::Highlight);
}

void UIImageView::setTintColor(const QColor& color) {
    tint_ = color;
    update();
}

void UIImageView::setContentMode(ContentMode mode) {
    mode_ = mode;
    update();
}

QSize UIImageView::sizeHint() const {
    return image_.isNull() ? QSize(24, 24) : image_.size().toSize();
}

void UIImageView::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    const QRectF area = rect();
    // A picture without a natural size starts from the whole widget area.
    QSizeF size = image_.size().isEmpty() ? area.size() : image_.size();
    switch (mode_) {
    case ContentMode::scaleToFill: size = area.size(); break;
    // Example: a 100×50 picture in a 40×40 view fits as 40×20, centred with 10 points above and
    // below; aspect fill gives 80×40, clipped at the sides.
    case ContentMode::scaleAspectFit: size.scale(area.size(), Qt::KeepAspectRatio); break;
    case ContentMode::scaleAspectFill: size.scale(area.size(), Qt::KeepAspectRatioByExpanding); break;
    case ContentMode::center: break;
    }
    QRectF target(QPointF(0, 0), size);
    target.moveCenter(area.center());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(area);
    painter.drawPixmap(target.topLeft(), image_.pixmap(size, tintColor(), devicePixelRatioF()));
}
