/*
 * Implements the overlay widget. Built over a view, it fills it, fades in through an opacity
 * effect, announces itself as an alert, takes keyboard focus from the view's focused control and
 * advances a spinner on a timer. An event filter on the view keeps it sized and on top, and its
 * handlers swallow mouse, wheel and key input. On dismiss it hands focus back and deletes itself,
 * after a fade when animated.
 */
#include "platform/ui/ProgressOverlayView.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>

#include "platform/ui/AccessibleFactory.h"
#include "platform/ui/AlertAnnouncement.h"

namespace {
constexpr int kBoxSide = 90;
constexpr qreal kBoxRadius = 12.0;
// One step turns the spinner by 360 / 12 = 30 degrees, so a full turn takes 12 × 80 = 960 ms.
constexpr int kSpokes = 12;
constexpr int kStepMilliseconds = 80;
constexpr int kFadeMilliseconds = 200;
}  // namespace

ProgressOverlayView::ProgressOverlayView(QWidget* view, bool animated) : QWidget(view) {
    installAccessibleInterface<ProgressOverlayView, AlertAccessible>();
    setObjectName(QStringLiteral("progressOverlay"));
    setAccessibleName(tr("In progress"));
    // Mouse events stay here instead of propagating to the view it covers.
    setAttribute(Qt::WA_NoMousePropagation);
    // It takes the focus itself, so Tab never stops on it.
    setFocusPolicy(Qt::ClickFocus);
    setGeometry(view->rect());
    view->installEventFilter(this);

    auto* opacity = new QGraphicsOpacityEffect(this);
    // An animated overlay starts fully transparent, and fade() then raises its opacity to 1.
    opacity->setOpacity(animated ? 0.0 : 1.0);
    setGraphicsEffect(opacity);
    show();
    raise();
    announceAlert(this);
    // Keyboard input must not reach the controls underneath either.
    if (view->isAncestorOf(QApplication::focusWidget())) {
        previousFocus_ = QApplication::focusWidget();
        setFocus();
    }
    if (animated) fade(1.0, false);
    spinnerTimer_ = startTimer(kStepMilliseconds);
}

void ProgressOverlayView::dismiss(bool animated) {
    // A second dismiss is ignored, so the fade and the deletion run once. hiding_ also drops the
    // overlay from activeOverlays at once.
    if (hiding_) return;
    hiding_ = true;
    // Focus goes back only if the overlay still holds it and the widget it came from still exists.
    if (hasFocus() && previousFocus_) previousFocus_->setFocus();
    if (animated) {
        fade(0.0, true);
    } else {
        deleteLater();
    }
}

void ProgressOverlayView::fade(double to, bool thenDelete) {
    auto* animation = new QPropertyAnimation(graphicsEffect(), "opacity", this);
    animation->setDuration(kFadeMilliseconds);
    animation->setEndValue(to);
    if (thenDelete) connect(animation, &QPropertyAnimation::finished, this, &QObject::deleteLater);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ProgressOverlayView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The box is centred: in a 400 × 300 overlay its corner lies at ((400 - 90) / 2, (300 - 90) /
    // 2) = (155, 105).
    const QRectF box((width() - kBoxSide) / 2.0, (height() - kBoxSide) / 2.0, kBoxSide, kBoxSide);
    QPainterPath boxPath;
    boxPath.addRoundedRect(box, kBoxRadius, kBoxRadius);
    painter.fillPath(boxPath, QColor(0, 0, 0, 190));

    // Twelve spokes, the leading one brightest, fading behind it.
    painter.translate(box.center());
    painter.rotate(360.0 / kSpokes * spinnerStep_);
    QPen pen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap);
    for (int i = 0; i < kSpokes; ++i) {
        QColor color(Qt::white);
        // Alpha runs from 1.0 for the leading spoke down to 1 - 0.75 × 11 / 12 ≈ 0.31 for the last
        // one.
        color.setAlphaF(1.0 - 0.75 * i / kSpokes);
        pen.setColor(color);
        painter.setPen(pen);
        painter.drawLine(QPointF(0, -11), QPointF(0, -19));
        painter.rotate(-360.0 / kSpokes);
    }
}

bool ProgressOverlayView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget()) {
        // Resize keeps the overlay covering the whole view. ChildAdded raises it again, so a child
        // added to the view later does not sit above it.
        if (event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
        if (event->type() == QEvent::ChildAdded) raise();
    }
    return QWidget::eventFilter(watched, event);
}

void ProgressOverlayView::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void ProgressOverlayView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void ProgressOverlayView::wheelEvent(QWheelEvent* event) {
    event->accept();
}

void ProgressOverlayView::keyPressEvent(QKeyEvent* event) {
    event->accept();
}

void ProgressOverlayView::timerEvent(QTimerEvent* event) {
    // Other timers go to the base. The step wraps through 0..11.
    if (event->timerId() != spinnerTimer_) return QWidget::timerEvent(event);
    spinnerStep_ = (spinnerStep_ + 1) % kSpokes;
    update();
}
