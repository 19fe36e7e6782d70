#pragma once

#include <QColor>

#include "platform/ui/UIButton.h"
#include "platform/ui/UIView.h"

// A button whose corner radius and border are set from its scene. A value is written through
// to the button's layer when it is set; the initial values are not.
class RoundButton : public UIButton {
    Q_OBJECT
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius)
    Q_PROPERTY(qreal borderWidth READ borderWidth WRITE setBorderWidth)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)

public:
    explicit RoundButton(QWidget* parent = nullptr) : UIButton(parent) {}

    qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius);
    qreal borderWidth() const { return borderWidth_; }
    void setBorderWidth(qreal width);
    QColor borderColor() const { return borderColor_; }
    void setBorderColor(const QColor& color);

private:
    qreal cornerRadius_ = 0;
    qreal borderWidth_ = 0;
    QColor borderColor_ = UIColor::clearColor();
};
