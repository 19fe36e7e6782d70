#pragma once

#include <QList>
#include <QPointer>
#include <Qt>

class QWidget;

// How the keyboard moves through a window: Tab and Shift+Tab go through the controls in reading
// order (lines top to bottom, each line left to right), and stay inside the top-most part of the
// window that holds the keyboard (a presented screen, an open side menu).
namespace KeyboardFocus {

// Marks scope as holding the keyboard while it is shown, or no longer.
void setHoldsKeyboard(QWidget* scope, bool holds);
// The top-most shown widget of window that holds the keyboard, else window itself.
QWidget* activeScope(QWidget* window);

// The controls of scope that Tab reaches (shown, enabled, taking focus by Tab, not cut off by
// the views around them; scrolled-away content counts), in reading order.
QList<QWidget*> tabStops(QWidget* scope);
// Moves the focus of window to the next (or previous) tab stop of its active scope, wrapping
// around; a focus outside that scope goes to its first (or last) stop.
void moveFocus(QWidget* window, bool next);
// Gives the keyboard focus to preferred, else to the first tab stop of scope, else to scope
// itself (so no key reaches the controls behind it).
void focusFirst(QWidget* scope, QWidget* preferred = nullptr, Qt::FocusReason reason = Qt::OtherFocusReason);

// The control of scope that has the focus, or null.
QPointer<QWidget> focusIn(QWidget* scope);
// When `had` (what focusIn(scope) gave before a change) has gone from sight or been disabled
// since, the focus goes to preferred, else to the first control of scope, not to whatever
// follows the hidden control.
void refocusIfGone(QWidget* scope, const QPointer<QWidget>& had, QWidget* preferred = nullptr);

// The focus of a window before a part of it took the keyboard, given back when that part goes.
class Return {
public:
    // Remembers the focus widget of window.
    void remember(QWidget* window);
    // Gives the focus back when that widget is still shown and enabled.
    void restore();

private:
    QPointer<QWidget> widget_;
};

}  // namespace KeyboardFocus
