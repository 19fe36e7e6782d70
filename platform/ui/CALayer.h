#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPainterPath>
#include <QPointF>
#include <QPointer>
#include <QSizeF>

#include "platform/ui/UIView.h"

class QPainter;

// The drawing properties of a view, as the screens set them: background, rounded corners (and
// whether the content is clipped to them), border, shadow, and shape sublayers drawn behind the
// view's content. A view gets its layer from View::layer(view); it is drawn by a graphics effect
// installed on the view the first time a property that needs it is set, so a view that never
// uses its layer pays nothing. A view with a layer must not get another QGraphicsEffect.
class CALayer : public QObject {
    Q_OBJECT

public:
    explicit CALayer(QObject* parent = nullptr);

    qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius);
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks);
    qreal borderWidth() const { return borderWidth_; }
    void setBorderWidth(qreal width);
    QColor borderColor() const { return borderColor_; }
    void setBorderColor(const QColor& color);
    // Invalid (the default) draws no background of the layer's own.
    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& color);

    QColor shadowColor() const { return shadowColor_; }
    void setShadowColor(const QColor& color);
    qreal shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(qreal opacity);
    qreal shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(qreal radius);
    QSizeF shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(const QSizeF& offset);

    // Sublayers, back to front. A layer takes ownership of the sublayers it is given.
    const QList<CALayer*>& sublayers() const { return sublayers_; }
    void addSublayer(CALayer* layer);
    void insertSublayer(CALayer* layer, int index);
    // Puts newLayer where oldLayer was; oldLayer is deleted. Nothing happens when oldLayer is
    // not a sublayer of this layer.
    void replaceSublayer(CALayer* oldLayer, CALayer* newLayer);
    void removeFromSuperlayer();
    CALayer* superlayer() const;

    // The view this layer draws, for a view's own layer; null for sublayers.
    UIView* view() const { return view_; }

    // Draws this layer's own picture (not its sublayers) in the view's bounds coordinates.
    virtual void drawContent(QPainter& painter, const QRectF& bounds) const;
    // The area (bounds coordinates) the layer's own picture covers, shadow excluded.
    virtual QRectF contentBounds(const QRectF& bounds) const;
    // The outline that casts the shadow.
    virtual QPainterPath shadowPath(const QRectF& bounds) const;

Q_SIGNALS:
    void changed();

protected:
    void setNeedsDisplay();

private:
    friend CALayer& View::layer(UIView* view);

    qreal cornerRadius_ = 0;
    bool masksToBounds_ = false;
    qreal borderWidth_ = 0;
    QColor borderColor_ = Qt::black;
    QColor backgroundColor_;
    QColor shadowColor_ = Qt::black;
    qreal shadowOpacity_ = 0;
    qreal shadowRadius_ = 3;
    QSizeF shadowOffset_{0, -3};
    QList<CALayer*> sublayers_;
    QPointer<UIView> view_;
};

// A layer that draws a path: filled, then stroked.
class CAShapeLayer : public CALayer {
    Q_OBJECT

public:
    explicit CAShapeLayer(QObject* parent = nullptr) : CALayer(parent) {}

    QPainterPath path() const { return path_; }
    void setPath(const QPainterPath& path);
    QColor fillColor() const { return fillColor_; }
    void setFillColor(const QColor& color);
    QColor strokeColor() const { return strokeColor_; }
    void setStrokeColor(const QColor& color);
    qreal lineWidth() const { return lineWidth_; }
    void setLineWidth(qreal width);

    void drawContent(QPainter& painter, const QRectF& bounds) const override;
    QRectF contentBounds(const QRectF& bounds) const override;
    QPainterPath shadowPath(const QRectF& bounds) const override;

private:
    QPainterPath path_;
    QColor fillColor_ = Qt::black;
    QColor strokeColor_;
    qreal lineWidth_ = 1;
};
