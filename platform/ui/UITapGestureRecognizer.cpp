#include "platform/ui/UITapGestureRecognizer.h"

#include <QMouseEvent>
#include <QWidget>

namespace {
constexpr int kTapSlop = 10;
}

UITapGestureRecognizer::UITapGestureRecognizer(Action action) : action_(std::move(action)) {}

void UITapGestureRecognizer::addToView(QWidget* view) {
    if (view_) view_->removeEventFilter(this);
    view_ = view;
    setParent(view);
    view->installEventFilter(this);
}

bool UITapGestureRecognizer::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view_) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) return false;
        pressed_ = true;
        pressPosition_ = mouse->position().toPoint();
        return true;
    }
    case QEvent::MouseMove:
        if (pressed_) {
            const QPoint travel = static_cast<QMouseEvent*>(event)->position().toPoint() - pressPosition_;
            if (travel.manhattanLength() > kTapSlop) pressed_ = false;
        }
        return false;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !pressed_) return false;
        pressed_ = false;
        if (view_->rect().contains(mouse->position().toPoint()) && action_) action_(this);
        return true;
    }
    default:
        return false;
    }
}
