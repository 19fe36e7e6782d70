#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QTest>

#include "platform/ui/UITableView.h"

// A person's hand on a table: drags and right-clicks sent to the table's viewport, at rows.
namespace TableGestures {

inline void sendMouse(QWidget* target, QEvent::Type type, const QPointF& point) {
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, point, target->mapToGlobal(point), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// The centre of a row in the viewport's coordinates.
inline QPointF rowCenter(UITableView* table, int row) {
    const QRectF rect = table->rectForRowAtIndexPath(IndexPath::forRow(row));
    return rect.center() - table->contentOffset();
}

// Presses at from, moves to `to` in a few steps and lets go.
inline void drag(UITableView* table, const QPointF& from, const QPointF& to) {
    QWidget* viewport = table->viewport();
    sendMouse(viewport, QEvent::MouseButtonPress, from);
    constexpr int kSteps = 6;
    for (int step = 1; step <= kSteps; ++step) {
        sendMouse(viewport, QEvent::MouseMove, from + (to - from) * step / kSteps);
    }
    sendMouse(viewport, QEvent::MouseButtonRelease, to);
}

// A leftward drag on the row, starting near its trailing edge, over distance points.
inline void swipeLeft(UITableView* table, int row, qreal distance) {
    const QPointF start(table->viewport()->width() - 16, rowCenter(table, row).y());
    drag(table, start, start - QPointF(distance, 0));
}

// Drags the row by its reorder handle onto the row at `onto`.
inline void dragHandle(UITableView* table, int row, int onto) {
    const qreal x = table->viewport()->width() - 20;
    drag(table, QPointF(x, rowCenter(table, row).y()), QPointF(x, rowCenter(table, onto).y()));
}

// Taps the revealed action with this title; false when none is shown.
inline bool tapRevealedAction(UITableView* table, const QString& title) {
    for (QAbstractButton* button : table->revealedActionButtons()) {
        if (button->text() == title && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

// A right-click on the row.
inline void rightClick(UITableView* table, int row) {
    const QPoint point = rowCenter(table, row).toPoint();
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, table->viewport()->mapToGlobal(point));
    QApplication::sendEvent(table->viewport(), &event);
}

}  // namespace TableGestures
