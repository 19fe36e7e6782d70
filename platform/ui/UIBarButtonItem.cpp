/*
 * Implements the bar button item: the constructors fill in a picture, a title, a system item or a
 * custom view, and each setter here stores its value and emits changed() so a bar showing the item
 * can redraw it. trigger() runs the stored action under the same enabled rule a tap uses.
 */
#include "platform/ui/UIBarButtonItem.h"

UIBarButtonItem::UIBarButtonItem(const UIImage& image, Action action, QObject* parent)
    : QObject(parent), image_(image), action_(std::move(action)) {}

UIBarButtonItem::UIBarButtonItem(const QString& title, Action action, QObject* parent)
    : QObject(parent), title_(title), action_(std::move(action)) {}

// A system item gets a fixed English title or a named system picture. Done and save also get the
// done style, and system_ is set so isSystemItem() reports true.
UIBarButtonItem::UIBarButtonItem(SystemItem item, Action action, QObject* parent)
    : QObject(parent), system_(true), systemItem_(item), action_(std::move(action)) {
    switch (item) {
    case SystemItem::done:
        title_ = QStringLiteral("Done");
        style_ = Style::done;
        break;
    case SystemItem::cancel: title_ = QStringLiteral("Cancel"); break;
    case SystemItem::edit: title_ = QStringLiteral("Edit"); break;
    case SystemItem::save:
        title_ = QStringLiteral("Save");
        style_ = Style::done;
        break;
    case SystemItem::add: image_ = UIImage::systemImageNamed(QStringLiteral("plus")); break;
    case SystemItem::trash: image_ = UIImage::systemImageNamed(QStringLiteral("trash")); break;
    case SystemItem::action: image_ = UIImage::systemImageNamed(QStringLiteral("square.and.arrow.up")); break;
    case SystemItem::close: image_ = UIImage::systemImageNamed(QStringLiteral("xmark")); break;
    }
}

UIBarButtonItem::UIBarButtonItem(UIView* customView, QObject* parent) : QObject(parent), customView_(customView) {}

UIBarButtonItem::~UIBarButtonItem() {
    // A custom view not shown by any bar belongs to the item.
    if (customView_ && !customView_->parentWidget()) delete customView_.data();
}

void UIBarButtonItem::setImage(const UIImage& image) {
    image_ = image;
    Q_EMIT changed();
}

void UIBarButtonItem::setTitle(const QString& title) {
    title_ = title;
    Q_EMIT changed();
}

void UIBarButtonItem::setStyle(Style style) {
    style_ = style;
    Q_EMIT changed();
}

void UIBarButtonItem::setTintColor(const QColor& color) {
    tint_ = color;
    Q_EMIT changed();
}

void UIBarButtonItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    Q_EMIT changed();
}

void UIBarButtonItem::trigger() {
    // A disabled item or one without an action does nothing, so a call from code follows the same
    // rule as a tap.
    if (enabled_ && action_) action_();
}

void UIBarButtonItem::setAccessibilityIdentifier(const QString& identifier) {
    identifier_ = identifier;
    Q_EMIT changed();
}
