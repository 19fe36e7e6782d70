#include "platform/ui/FocusRing.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>

#include "platform/ui/ItemScrollArea.h"

namespace {

constexpr int kOutset = 4;
constexpr qreal kRadius = 6.0;

// Whether the person works with the keyboard now: since their last key, no click or tap.
bool keyboardInUse = false;

bool showsRing(Qt::FocusReason reason) {
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason: return true;
    case Qt::OtherFocusReason: return keyboardInUse;
    default: return false;
    }
}

// Hands every focus change of the application to the ring, and follows which device is in use.
class FocusWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) keyboardInUse = true;
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin) keyboardInUse = false;
        if (event->type() == QEvent::FocusIn) {
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && !widget->isWindow()) {
                FocusRing::focusEntered(widget, static_cast<QFocusEvent*>(event)->reason());
            }
        }
        return false;
    }
};

}  // namespace

void FocusRing::install() {
    static const bool installed = [] {
        qApp->installEventFilter(new FocusWatcher(qApp));
        return true;
    }();
    Q_UNUSED(installed);
}

FocusRing* FocusRing::shownIn(const QWidget* window) {
    return window->findChild<FocusRing*>(QString(), Qt::FindDirectChildrenOnly);
}

void FocusRing::focusEntered(QWidget* widget, Qt::FocusReason reason) {
    QWidget* window = widget->window();
    FocusRing* ring = shownIn(window);
    // Coming back to the window, the ring shows again only where it showed before.
    const bool shows = reason == Qt::ActiveWindowFocusReason ? ring != nullptr : showsRing(reason);
    // Only controls Tab reaches wear it; a part that holds the focus to keep keys from the
    // controls behind it (a progress overlay, a screen without controls) does not.
    if (!shows || !(widget->focusPolicy() & Qt::TabFocus)) {
        delete ring;
        return;
    }
    if (!ring) ring = new FocusRing(window);
    ring->follow(widget);
}

FocusRing::FocusRing(QWidget* window) : QFocusFrame(window) {
    setObjectName(QStringLiteral("focusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    window->installEventFilter(this);
}

void FocusRing::follow(QWidget* target) {
    if (target_) target_->removeEventFilter(this);
    target_ = target;
    target->installEventFilter(this);
    place();
}

void FocusRing::place() {
    const auto* items = qobject_cast<const ItemScrollArea*>(target_.data());
    // A list or grid frames its current item itself; the ring frames the view only while it has none.
    if (!target_ || !target_->isVisible() || !target_->hasFocus() || (items && items->currentItem().isValid())) {
        hide();
        return;
    }
    const QRect around(target_->mapTo(parentWidget(), QPoint(0, 0)), target_->size());
    setGeometry(around.adjusted(-kOutset, -kOutset, kOutset, kOutset));
    show();
    if (parentWidget()->children().constLast() != this) raise();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    if (watched == target_) {
        switch (event->type()) {
        // A widget moved by a view around it (a scroll, a transition) repaints; so do the others.
        case QEvent::Paint:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::FocusOut: place(); break;
        default: break;
        }
    } else if (watched == parentWidget() && event->type() == QEvent::ChildAdded && isVisible()) {
        // Stays above overlays added later (a toast, a presented screen).
        place();
    }
    return QObject::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A dark outline with a white edge inside it reads on white, dark and coloured bars alike.
    const QRectF outer = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addRoundedRect(outer, kRadius, kRadius);
    painter.setPen(QPen(QColor(20, 20, 20, 220), 2.0));
    painter.drawPath(path);
    QPainterPath inner;
    inner.addRoundedRect(outer.adjusted(2, 2, -2, -2), kRadius - 2, kRadius - 2);
    painter.setPen(QPen(QColor(255, 255, 255, 235), 2.0));
    painter.drawPath(inner);
}
