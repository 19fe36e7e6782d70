#pragma once

#include <QRectF>
#include <QSizeF>

class QScreen;

// Room a desktop's window frame takes above a window's content (its title bar), in points.
inline constexpr int kTitleBarAllowance = 40;

// The device's screen as the screens see it. bounds() is the area they lay out in, in points:
// the key window's content area, which follows the window when the user resizes it; before a
// window is key, the size a new window opens at on the desktop screen it opens on
// (phoneSizeFitting of that screen's available area). Main thread.
class UIScreen {
public:
    static UIScreen& mainScreen();

    QRectF bounds() const;

private:
    UIScreen() = default;
};

// The desktop screen a new window opens on: the one under the pointer, where desktops place new
// windows, else the primary screen. Null without screens.
QScreen* screenForNewWindow();

// The window size for a desktop area of `available` points: the largest phone's screen (portrait,
// 320 x 568 and up) that fits it with room for the window's title bar. Where not even the
// smallest fits, the smallest phone's width and all the height there is, so that the window
// stays whole on the screen.
QSizeF phoneSizeFitting(const QSizeF& available);
