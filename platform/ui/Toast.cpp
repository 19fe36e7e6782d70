/*
 * Keeps a process-wide list of toast views behind QPointer, so deleted views read as null. show()
 * prunes those, makes any toast already in the same window leave at once, then adds a new
 * ToastView parented to that window. Toasts in other windows are left alone.
 */
#include "platform/ui/Toast.h"

#include <QPointer>
#include <QWidget>

#include "platform/ui/ToastView.h"

namespace {
QList<QPointer<ToastView>>& liveToasts() {
    static QList<QPointer<ToastView>> toasts;
    return toasts;
}
}  // namespace

void Toast::show(QWidget* anyViewInWindow, const QString& text, double duration) {
    if (anyViewInWindow == nullptr) return;
    QWidget* window = anyViewInWindow->window();
    auto& toasts = liveToasts();
    // Pruning first means the loop below never dereferences a deleted view.
    toasts.removeIf([](const QPointer<ToastView>& toast) { return toast.isNull(); });
    for (const auto& toast : toasts) {
        // Not animated, so the old toast is scheduled for deletion before the new one appears.
        if (toast->parentWidget() == window) toast->leave(false);
    }
    toasts.append(new ToastView(window, text, duration));
}

QStringList Toast::visibleTexts() {
    QStringList texts;
    for (const auto& toast : liveToasts()) {
        // A leaving toast stays in the list until it is deleted, so it is skipped here while it
        // fades out.
        if (toast && !toast->isLeaving()) texts.append(toast->text());
    }
    return texts;
}
