/*
 * Recognizers keep a gesture's state and its global location, and call their action for every
 * state except possible and failed. A long-press recognizer filters the mouse events of its view
 * and of a scroll area's viewport. A left press arms a hold timer, and moving too far before the
 * timer fires fails the press. Otherwise the recognizer reports began, changed and ended, and then
 * returns to possible.
 */
#include "platform/ui/UIGestureRecognizer.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>

UIGestureRecognizer::UIGestureRecognizer(Action action, QObject* parent)
    : QObject(parent), action_(std::move(action)) {}

// The type is registered on the first call only; every later call returns that same type.
QEvent::Type UIGestureRecognizer::touchesCancelledEventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

QPointF UIGestureRecognizer::locationInView(const UIView* view) const {
    if (!view) return globalLocation_;
    // For a scroll area, the point is mapped into the viewport and then shifted by the scroll bar
    // values, which gives content coordinates. For example, viewport point (10,20) scrolled by
    // (0,300) becomes (10,320).
    if (const auto* scrollArea = qobject_cast<const QAbstractScrollArea*>(view)) {
        const QPointF scrolled(scrollArea->horizontalScrollBar()->value(), scrollArea->verticalScrollBar()->value());
        return scrollArea->viewport()->mapFromGlobal(globalLocation_) + scrolled;
    }
    return view->mapFromGlobal(globalLocation_);
}

void UIGestureRecognizer::attach(UIView* view) {
    view_ = view;
    setParent(view);
}

void UIGestureRecognizer::setState(State state, const QPointF& globalLocation) {
    state_ = state;
    globalLocation_ = globalLocation;
    if (state == State::began && view_) {
        // sendEvent delivers the event synchronously, so the view has handled the cancellation
        // before the action runs.
        QEvent cancel(touchesCancelledEventType());
        QCoreApplication::sendEvent(view_, &cancel);
    }
    // The states possible and failed never reach the action.
    if (state != State::possible && state != State::failed && action_) action_(this);
}

// This is the inverse of locationInView. It takes a point in the view's content coordinates, turns
// it into a global point and applies the state as a real gesture would. Without a view, the point
// is used as global.
void UIGestureRecognizer::simulate(State state, const QPointF& location) {
    QPointF global = location;
    if (view_) {
        if (const auto* scrollArea = qobject_cast<const QAbstractScrollArea*>(view_.data())) {
            const QPointF scrolled(scrollArea->horizontalScrollBar()->value(),
                                   scrollArea->verticalScrollBar()->value());
            global = scrollArea->viewport()->mapToGlobal(location - scrolled);
        } else {
            global = view_->mapToGlobal(location);
        }
    }
    setState(state, global);
}

UILongPressGestureRecognizer::UILongPressGestureRecognizer(Action action, QObject* parent)
    : UIGestureRecognizer(std::move(action), parent) {
    holdTimer_.setSingleShot(true);
    connect(&holdTimer_, &QTimer::timeout, this, &UILongPressGestureRecognizer::pressHeld);
}

void UILongPressGestureRecognizer::attach(UIView* view) {
    UIGestureRecognizer::attach(view);
    view->installEventFilter(this);
    if (auto* scrollArea = qobject_cast<QAbstractScrollArea*>(view)) scrollArea->viewport()->installEventFilter(this);
}

void UILongPressGestureRecognizer::pressHeld() {
    // The press begins only while the button is still down and no movement has failed it.
    if (pressing_ && state() == State::possible) setState(State::began, lastGlobal_);
}

bool UILongPressGestureRecognizer::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) break;
        pressing_ = true;
        pressGlobal_ = lastGlobal_ = mouse->globalPosition();
        setState(State::possible, pressGlobal_);
        // The minimum duration is in seconds; for example, 0.5 starts a 500 ms timer.
        holdTimer_.start(qRound(minimumPressDuration_ * 1000));
        break;
    }
    case QEvent::MouseMove: {
        if (!pressing_) break;
        lastGlobal_ = static_cast<QMouseEvent*>(event)->globalPosition();
        // Movement is measured as Manhattan distance, so a move of (6,5) counts as 11 against the
        // allowed movement.
        if (state() == State::possible && (lastGlobal_ - pressGlobal_).manhattanLength() > allowableMovement_) {
            holdTimer_.stop();
            setState(State::failed, lastGlobal_);
        } else if (state() == State::began || state() == State::changed) {
            setState(State::changed, lastGlobal_);
            // The move is swallowed so that the view does not also react to the drag while the
            // long press is tracked.
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        if (!pressing_ || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
        pressing_ = false;
        holdTimer_.stop();
        lastGlobal_ = static_cast<QMouseEvent*>(event)->globalPosition();
        if (state() == State::began || state() == State::changed) {
            setState(State::ended, lastGlobal_);
            // Going back to possible right after ended readies the recognizer for the next press.
            // The release is swallowed as well.
            setState(State::possible, lastGlobal_);
            return true;
        }
        setState(State::possible, lastGlobal_);
        break;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

// Only attaches the recognizer. Recognizers other than long press do not filter the view's events.
void View::addGestureRecognizer(UIView* view, UIGestureRecognizer* recognizer) {
    recognizer->attach(view);
}
