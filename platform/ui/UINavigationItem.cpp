/*
 * Holds what a screen shows in the navigation bar and emits changed() after each setter so the bar
 * can follow. Bar button items are kept through QPointer, so an item deleted elsewhere drops out
 * of the lists the getters return instead of dangling.
 */
#include "platform/ui/UINavigationItem.h"

#include "platform/ui/UIBarButtonItem.h"

namespace {
// Skips entries whose item has been destroyed since it was set; the rest keep their order.
QList<UIBarButtonItem*> alive(const QList<QPointer<UIBarButtonItem>>& items) {
    QList<UIBarButtonItem*> result;
    for (const auto& item : items) {
        if (item) result.append(item);
    }
    return result;
}

// Null pointers are skipped, so setting {a, nullptr, b} stores two items.
QList<QPointer<UIBarButtonItem>> guarded(const QList<UIBarButtonItem*>& items) {
    QList<QPointer<UIBarButtonItem>> result;
    for (UIBarButtonItem* item : items) {
        if (item) result.append(item);
    }
    return result;
}
}  // namespace

void UINavigationItem::setTitle(const QString& title) {
    // Only the title skips the signal for an unchanged value; the other setters emit changed()
    // even when nothing differs.
    if (title_ == title) return;
    title_ = title;
    Q_EMIT changed();
}

QList<UIBarButtonItem*> UINavigationItem::leftBarButtonItems() const {
    return alive(left_);
}

void UINavigationItem::setLeftBarButtonItems(const QList<UIBarButtonItem*>& items) {
    left_ = guarded(items);
    Q_EMIT changed();
}

void UINavigationItem::setLeftBarButtonItem(UIBarButtonItem* item) {
    setLeftBarButtonItems(item ? QList<UIBarButtonItem*>{item} : QList<UIBarButtonItem*>{});
}

QList<UIBarButtonItem*> UINavigationItem::rightBarButtonItems() const {
    return alive(right_);
}

void UINavigationItem::setRightBarButtonItems(const QList<UIBarButtonItem*>& items) {
    right_ = guarded(items);
    Q_EMIT changed();
}

void UINavigationItem::setRightBarButtonItem(UIBarButtonItem* item) {
    setRightBarButtonItems(item ? QList<UIBarButtonItem*>{item} : QList<UIBarButtonItem*>{});
}

void UINavigationItem::setLargeTitleDisplayMode(LargeTitleDisplayMode mode) {
    largeTitleDisplayMode_ = mode;
    Q_EMIT changed();
}

void UINavigationItem::setHidesBackButton(bool hides) {
    hidesBackButton_ = hides;
    Q_EMIT changed();
}
