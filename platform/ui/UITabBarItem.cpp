/*
 * Holds one tab's title, normal and selected images and enabled flag, and emits changed() after
 * each setter so watchers can redraw.
 */
#include "platform/ui/UITabBarItem.h"

void UITabBarItem::setTitle(const QString& title) {
    // Only the title skips an unchanged value; the other setters emit changed() on every call.
    if (title_ == title) return;
    title_ = title;
    Q_EMIT changed();
}

void UITabBarItem::setImage(const UIImage& image) {
    image_ = image;
    Q_EMIT changed();
}

void UITabBarItem::setSelectedImage(const UIImage& image) {
    selectedImage_ = image;
    Q_EMIT changed();
}

void UITabBarItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    Q_EMIT changed();
}
