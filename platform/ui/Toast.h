#pragma once

#include <QStringList>

class QWidget;

// A short message shown at once over the bottom of a window, then faded out. A newer toast in
// the same window replaces the one shown there.
class Toast {
public:
    static constexpr double defaultDuration = 2.0;

    // Shows text in the window of anyViewInWindow for duration seconds. Does nothing without a
    // view.
    static void show(QWidget* anyViewInWindow, const QString& text, double duration = defaultDuration);

    // The texts of the toasts on screen now (not yet faded out), oldest first.
    static QStringList visibleTexts();
};
