#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

// The editing step of the image picker: the picture fitted into the view with a square frame
// that the user moves (drag inside it) and resizes (drag a corner). What lies outside the frame
// is dimmed.
class PhotoCropView : public QWidget {
    Q_OBJECT

public:
    explicit PhotoCropView(QWidget* parent = nullptr);

    // Starts with the largest centred square.
    void setImage(const QImage& image);
    QImage image() const { return image_; }

    // The frame in image pixels; set values are kept inside the picture.
    QRect cropRect() const { return crop_; }
    void setCropRect(const QRect& rect);
    QImage croppedImage() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Drag { none, move, resize };

    // Where the picture is drawn, and the scale from image pixels to view points.
    QRectF imageFrame() const;
    qreal scale() const;
    QRectF cropFrame() const;

    QImage image_;
    QRect crop_;
    Drag drag_ = Drag::none;
    QPointF dragStart_;
    QRect cropAtDragStart_;
    // The corner that stays put while resizing, in image pixels.
    QPoint anchor_;
};
