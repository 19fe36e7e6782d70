#pragma once

#include <QGraphicsEffect>
#include <QPointer>

class CALayer;

// Draws a view through its layer: the shadows, the layer's background and shape sublayers behind
// the view's content, the content (clipped to the rounded bounds when the layer masks), then the
// border on top. Internal to the platform: installed by View::layer().
class LayerEffect : public QGraphicsEffect {
    Q_OBJECT

public:
    LayerEffect(CALayer* layer, QObject* parent);
    QRectF boundingRectFor(const QRectF& rect) const override;

protected:
    void draw(QPainter* painter) override;

private:
    QPointer<CALayer> layer_;
};

namespace LayerDrawing {
// Draws the shadow of outline (in painter coordinates): blurred by radius, moved by offset.
void drawShadow(QPainter& painter, const QPainterPath& outline, const QColor& color, qreal opacity, qreal radius,
                const QPointF& offset);
}  // namespace LayerDrawing
