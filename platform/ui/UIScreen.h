#pragma once

#include <QRectF>

// The device's screen: a phone-sized area of 390 x 844 points unless a test sets another. The key
// window keeps it at its own size when resized.
class UIScreen {
public:
    static UIScreen& mainScreen();

    QRectF bounds() const { return bounds_; }
    void setBounds(const QRectF& bounds) { bounds_ = bounds; }

private:
    UIScreen() = default;
    QRectF bounds_{0, 0, 390, 844};
};
