#pragma once

#include <QTest>
#include <QWidget>
#include <QWindow>

// Taps as a person makes them: a press and a release posted to the top-level window at a point
// in window coordinates. The window finds the widget under the point itself (masks, raised and
// overlapping controls included), so a control that covers another one takes the tap, as it
// would on screen. QTest's widget overloads hand the event to the widget named instead.
namespace WindowTaps {

inline QPoint windowPointOf(const QWidget* widget, const QPointF& local) {
    return widget->mapTo(widget->window(), local.toPoint());
}

inline void tapWindowAt(QWidget* window, const QPoint& point) {
    QWindow* handle = window->window()->windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, {}, point);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, point);
}

// A tap on the middle of widget, wherever it is in its window.
inline void tapCentreOf(QWidget* widget) {
    tapWindowAt(widget->window(), windowPointOf(widget, QRectF(widget->rect()).center()));
}

}  // namespace WindowTaps
