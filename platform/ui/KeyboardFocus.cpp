/*
 * Works out Tab order and focus moves for a window. activeScope finds the top-most visible widget
 * marked by a dynamic property as holding the keyboard. tabStops gathers that scope's focusable,
 * visible, enabled, on-screen descendants and orders them into reading lines, which moveFocus and
 * focusFirst choose from. focusIn, refocusIfGone and Return hold a focus widget through a
 * QPointer, so a deleted widget reads as null, and give focus back or elsewhere after part of the
 * window changes or closes.
 */
#include "platform/ui/KeyboardFocus.h"

#include <QAbstractScrollArea>
#include <QScrollArea>
#include <QWidget>
#include <algorithm>

#include "platform/ui/ItemScrollArea.h"

namespace {

// Dynamic property name written by setHoldsKeyboard and read by activeScope.
const char* const kHoldsKeyboard = "tavrickHoldsKeyboard";

bool isScrollViewport(const QWidget* widget) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget->parentWidget());
    return area && area->viewport() == widget;
}

// Whether some of widget lies inside every view around it up to scope; the viewport of a
// scroll area does not cut, its content scrolls into sight.
bool isInSight(const QWidget* widget, const QWidget* scope) {
    // The rectangle is carried up into each parent's coordinates and cut by that parent. A widget
    // at (0,300) of size 100x40 inside a 200x200 parent becomes (0,300,100,40), which is empty
    // once cut, so the result is false.
    QRect area = widget->rect();
    for (const QWidget* w = widget; w != scope; w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        // Reaching a top widget before scope means scope is not an ancestor, which counts as out
        // of sight.
        if (!parent) return false;
        area.translate(w->pos());
        if (!isScrollViewport(parent)) area &= parent->rect();
        if (area.isEmpty()) return false;
    }
    return true;
}

// A list or grid without items has nothing to act on, so Tab passes it by.
bool isEmptyList(const QWidget* widget) {
    const auto* list = qobject_cast<const ItemScrollArea*>(widget);
    return list && !list->hasItems();
}

bool isTabStop(const QWidget* widget, const QWidget* scope) {
    // A widget with a focus proxy is left out because its focus goes to the proxy, which is listed
    // on its own.
    return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() && widget->isVisible() &&
           widget->isEnabled() && !isEmptyList(widget) && isInSight(widget, scope);
}

}  // namespace

namespace KeyboardFocus {

void setHoldsKeyboard(QWidget* scope, bool holds) {
    scope->setProperty(kHoldsKeyboard, holds);
}

QWidget* activeScope(QWidget* window) {
    QWidget* active = window;
    // Depth first in stacking order: a later sibling lies above an earlier one.
    QList<QWidget*> pending{window};
    while (!pending.isEmpty()) {
        QWidget* widget = pending.takeLast();
        // A preorder walk visits later siblings after earlier ones and their subtrees, so the last
        // marked widget found is the top-most one. The window itself is never picked.
        if (widget != window && widget->property(kHoldsKeyboard).toBool() && widget->isVisible()) active = widget;
        const QObjectList& children = widget->children();
        for (auto it = children.crbegin(); it != children.crend(); ++it) {
            // Hidden children and separate windows are not descended into, so marks inside them
            // are ignored.
            if (auto* child = qobject_cast<QWidget*>(*it); child && !child->isWindow() && child->isVisible()) {
                pending.append(child);
            }
        }
    }
    return active;
}

QList<QWidget*> tabStops(QWidget* scope) {
    struct Stop {
        QWidget* widget;
        QRect rect;
    };
    QList<Stop> stops;
    for (QWidget* widget : scope->findChildren<QWidget*>()) {
        if (!widget->isWindow() && isTabStop(widget, scope)) {
            stops.append({widget, QRect(widget->mapTo(scope, QPoint(0, 0)), widget->size())});
        }
    }
    // A stable sort keeps findChildren order for stops that share a top.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const Stop& a, const Stop& b) { return a.rect.top() < b.rect.top(); });
    // A line holds the stops whose middle lies within the height of the line's first stop.
    QList<QWidget*> ordered;
    for (qsizetype start = 0; start < stops.size();) {
        const QRect first = stops[start].rect;
        qsizetype end = start + 1;
        while (end < stops.size() && stops[end].rect.center().y() <= first.bottom()) ++end;
        std::stable_sort(stops.begin() + start, stops.begin() + end,
                         [](const Stop& a, const Stop& b) { return a.rect.left() < b.rect.left(); });
        for (qsizetype i = start; i < end; ++i) ordered.append(stops[i].widget);
        start = end;
    }
    return ordered;
}

void moveFocus(QWidget* window, bool next) {
    QWidget* scope = activeScope(window);
    const QList<QWidget*> stops = tabStops(scope);
    if (stops.isEmpty()) return;
    QWidget* focus = window->focusWidget();
    qsizetype at = -1;
    // When stops nest, the last stop that is or contains the focus wins.
    for (qsizetype i = 0; i < stops.size() && focus; ++i) {
        if (stops[i] == focus || stops[i]->isAncestorOf(focus)) at = i;
    }
    const qsizetype count = stops.size();
    // Adding count-1 instead of subtracting 1 keeps the index non-negative. With 4 stops, next
    // from 3 gives (3+1)%4=0 and previous from 0 gives (0+3)%4=3.
    const qsizetype target = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    QWidget* chosen = stops[target];
    chosen->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // A stop inside a scrolled-away viewport still counts as in sight, so each QScrollArea between
    // it and scope is scrolled to show it.
    for (QWidget* w = chosen->parentWidget(); w && w != scope; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w)) area->ensureWidgetVisible(chosen);
    }
}

void focusFirst(QWidget* scope, QWidget* preferred, Qt::FocusReason reason) {
    if (!preferred) {
        const QList<QWidget*> stops = tabStops(scope);
        preferred = stops.isEmpty() ? scope : stops.first();
    }
    preferred->setFocus(reason);
}

QPointer<QWidget> focusIn(QWidget* scope) {
    QWidget* focus = scope->window()->focusWidget();
    return focus && scope->isAncestorOf(focus) ? focus : nullptr;
}

void refocusIfGone(QWidget* scope, const QPointer<QWidget>& had, QWidget* preferred) {
    // A null `had` (nothing was focused, or the widget was deleted) leaves focus as it is. Only a
    // hidden or disabled widget moves it.
    if (!had || (had->isVisible() && had->isEnabled())) return;
    focusFirst(scope, preferred);
}

void Return::remember(QWidget* window) {
    widget_ = window->focusWidget();
}

void Return::restore() {
    // The pointer is cleared even when focus is not given back, so a second restore does nothing.
    if (widget_ && widget_->isVisible() && widget_->isEnabled()) widget_->setFocus(Qt::OtherFocusReason);
    widget_ = nullptr;
}

}  // namespace KeyboardFocus
