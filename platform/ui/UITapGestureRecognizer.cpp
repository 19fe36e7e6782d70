/*
 * Detects a tap on its one attached view by filtering that view's events. A left press makes the
 * gesture possible. Moving more than 10 pixels fails it, and releasing inside the view ends it.
 * Return, Enter or Space also ends it, reported at the view's centre. attach installs the filter
 * and makes the view focusable so those keys can reach it.
 */
#include "platform/ui/UITapGestureRecognizer.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {
constexpr qreal kTapSlop = 10;
}

UITapGestureRecognizer::UITapGestureRecognizer(Action action, QObject* parent)
    : UIGestureRecognizer(std::move(action), parent) {}

void UITapGestureRecognizer::attach(UIView* view) {
    UIGestureRecognizer::attach(view);
    view->installEventFilter(this);
    // The view is made focusable only if it had no focus policy; an existing policy is kept.
    if (view->focusPolicy() == Qt::NoFocus) view->setFocusPolicy(Qt::StrongFocus);
}

bool UITapGestureRecognizer::eventFilter(QObject* watched, QEvent* event) {
    // Events for any object other than the attached view pass through untouched.
    if (watched != view()) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) break;
        pressing_ = true;
        pressGlobal_ = mouse->globalPosition();
        setState(State::possible, pressGlobal_);
        // The press is consumed so the view doesn't also react to it.
        return true;
    }
    case QEvent::MouseMove:
        if (pressing_ &&
            (static_cast<QMouseEvent*>(event)->globalPosition() - pressGlobal_).manhattanLength() > kTapSlop) {
            pressing_ = false;
            setState(State::failed, pressGlobal_);
        }
        break;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!pressing_ || mouse->button() != Qt::LeftButton) break;
        pressing_ = false;
        // Releasing outside the view's rect fails the tap even when it stayed within the slop.
        if (!view()->rect().contains(mouse->position().toPoint())) {
            setState(State::failed, mouse->globalPosition());
            return true;
        }
        setState(State::ended, mouse->globalPosition());  // may close the screen: touch nothing after
        return true;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool activates =
            key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
        // The keypad modifier is ignored so keypad Enter counts, while Shift+Space and similar key
        // combinations pass through.
        if (!activates || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) break;
        // Auto-repeats are consumed without ending again, so holding a key taps only once.
        if (!key->isAutoRepeat()) {
            setState(State::ended, view()->mapToGlobal(QRectF(view()->rect()).center()));  // may close the screen
        }
        return true;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}
