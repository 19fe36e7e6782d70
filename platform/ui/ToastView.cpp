/*
 * Builds, positions and animates one toast label. The constructor styles it, watches its window
 * through an event filter, places and shows it, and announces it for accessibility. It then fades
 * it in and arms a timer that calls leave(true). leave() acts only once, guarded by leaving_, and
 * always ends in deleteLater, either at once or after a fade. The timer and animations have this
 * as their context or parent, so they go with it.
 */
#include "platform/ui/ToastView.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QTimer>

#include "platform/ui/AccessibleFactory.h"
#include "platform/ui/AlertAnnouncement.h"

namespace {
constexpr int kBottomMargin = 110;  // clear of a tab bar
constexpr int kSideMargin = 24;
constexpr int kFadeMilliseconds = 200;
}  // namespace

ToastView::ToastView(QWidget* window, const QString& text, double duration) : QLabel(text, window) {
    installAccessibleInterface<ToastView, AlertAccessible>();
    setObjectName(QStringLiteral("toast"));
    setAccessibleName(text);
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    // The toast never blocks taps on the controls beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet(
        QStringLiteral("QLabel#toast { background: rgba(0, 0, 0, 204); color: white; border-radius: 10px;"
                       " padding: 10px 14px; font-size: 15px; }"));
    // Lets eventFilter see the window's resizes and new children.
    window->installEventFilter(this);
    placeInWindow();
    QLabel::show();
    // Shown and raised above the window's existing children before the fade starts.
    raise();
    announceAlert(this);

    auto* opacity = new QGraphicsOpacityEffect(this);
    // Starts fully transparent; the fade-in below brings it to 1.0.
    opacity->setOpacity(0.0);
    setGraphicsEffect(opacity);
    auto* fadeIn = new QPropertyAnimation(opacity, "opacity", this);
    fadeIn->setDuration(kFadeMilliseconds);
    fadeIn->setEndValue(1.0);
    fadeIn->start(QAbstractAnimation::DeleteWhenStopped);

    // Seconds to milliseconds: 2.0 gives 2000. The context object `this` drops the timer if the
    // toast is deleted first, and leave() ignores a call once leaving has begun.
    QTimer::singleShot(static_cast<int>(duration * 1000.0), this, [this] { leave(true); });
}

void ToastView::leave(bool animated) {
    // Repeated calls do nothing, so a replaced toast is not deleted twice or faded again.
    if (leaving_) return;
    leaving_ = true;
    auto* opacity = static_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    // The static cast relies on the opacity effect installed in the constructor being the only
    // graphics effect.
    if (!animated || opacity == nullptr) {
        deleteLater();
        return;
    }
    auto* fadeOut = new QPropertyAnimation(opacity, "opacity", this);
    fadeOut->setDuration(kFadeMilliseconds);
    fadeOut->setEndValue(0.0);
    // The toast is deleted only once the fade reaches 0; the animation deletes itself when it
    // stops.
    connect(fadeOut, &QPropertyAnimation::finished, this, &QObject::deleteLater);
    fadeOut->start(QAbstractAnimation::DeleteWhenStopped);
}

bool ToastView::eventFilter(QObject* watched, QEvent* event) {
    // Re-centres and re-wraps the toast whenever its window changes size.
    if (watched == parentWidget() && event->type() == QEvent::Resize) placeInWindow();
    // A widget added to the window later would stack above the toast, so it is raised again.
    if (watched == parentWidget() && event->type() == QEvent::ChildAdded) raise();
    return QLabel::eventFilter(watched, event);
}

void ToastView::placeInWindow() {
    const QWidget* window = parentWidget();
    const int maxWidth = window->width() - 2 * kSideMargin;
    // The text's width on one line, wrapped only when that is wider than the window allows.
    setWordWrap(false);
    // The one-line width is measured with wrapping off. Example: a 400-pixel window caps the toast
    // at 352 pixels.
    const int width = std::min(maxWidth, sizeHint().width());
    setWordWrap(true);
    // Uses the wrapped height at that width; if heightForWidth gives no positive value, the plain
    // size hint is used.
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    // 110 pixels from the bottom, but at most a quarter of the window: a 300-pixel-tall window
    // gives 75.
    const int bottom = std::min(kBottomMargin, window->height() / 4);
    setGeometry((window->width() - width) / 2, window->height() - bottom - height, width, height);
}
