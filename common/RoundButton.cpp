/*
 * Each setter stores the value for its property getter and also applies it to the button's layer
 * straight away.
 */
#include "common/RoundButton.h"

#include "platform/ui/CALayer.h"

void RoundButton::setCornerRadius(qreal radius) {
    cornerRadius_ = radius;
    View::layer(this).setCornerRadius(radius);
}

void RoundButton::setBorderWidth(qreal width) {
    borderWidth_ = width;
    View::layer(this).setBorderWidth(width);
}

void RoundButton::setBorderColor(const QColor& color) {
    borderColor_ = color;
    View::layer(this).setBorderColor(color);
}
