/*
 * Declares UIImageView, a widget that holds a UIImage, an optional tint and a content mode;
 * together these decide how paintEvent scales and colours the picture.
 */
#pragma once

#include <QColor>
#include <QWidget>

#include "platform/ui/UIImage.h"

// A view showing a picture. Template pictures are drawn in the tint colour.
class UIImageView : public QWidget {
    Q_OBJECT

public:
    // center keeps the natural size, the aspect modes scale within or beyond the widget, and
    // scaleToFill stretches the picture to the widget.
    enum class ContentMode { scaleToFill, scaleAspectFit, scaleAspectFill, center };

    explicit UIImageView(QWidget* parent = nullptr);
    explicit UIImageView(const UIImage& image, QWidget* parent = nullptr);

    UIImage image() const { return image_; }
    void setImage(const UIImage& image);
    QColor tintColor() const;
    void setTintColor(const QColor& color);
    ContentMode contentMode() const { return mode_; }
    void setContentMode(ContentMode mode);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    UIImage image_;
    QColor tint_;
    // Aspect fit is the default, so a new view shows the whole picture.
    ContentMode mode_ = ContentMode::scaleAspectFit;
};
