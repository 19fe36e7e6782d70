#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "platform/ui/UIImage.h"
#include "platform/ui/UIView.h"

// A button in a navigation bar: a picture, a title, a system item or a custom view. The action
// runs when it is tapped (a plain std::function; capture screens through QPointer when the item
// may outlive them).
class UIBarButtonItem : public QObject {
    Q_OBJECT

public:
    enum class SystemItem { done, cancel, edit, save, add, trash, action, close };
    enum class Style { plain, done };
    using Action = std::function<void()>;

    UIBarButtonItem(const UIImage& image, Action action, QObject* parent = nullptr);
    UIBarButtonItem(const QString& title, Action action, QObject* parent = nullptr);
    UIBarButtonItem(SystemItem item, Action action, QObject* parent = nullptr);
    // The view is shown in place of the item; the bar takes it as its child while shown.
    explicit UIBarButtonItem(UIView* customView, QObject* parent = nullptr);
    ~UIBarButtonItem() override;

    UIImage image() const { return image_; }
    void setImage(const UIImage& image);
    QString title() const { return title_; }
    void setTitle(const QString& title);
    UIView* customView() const { return customView_; }
    bool isSystemItem() const { return system_; }
    SystemItem systemItem() const { return systemItem_; }
    Style style() const { return style_; }
    void setStyle(Style style);

    // Tint of the picture and title; invalid for the bar's own tint.
    QColor tintColor() const { return tint_; }
    void setTintColor(const QColor& color);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    void setAction(Action action) { action_ = std::move(action); }
    // Runs the action as a tap would (nothing when disabled).
    void trigger();

    // The accessibility identifier given to the button the bar makes for this item.
    QString accessibilityIdentifier() const { return identifier_; }
    void setAccessibilityIdentifier(const QString& identifier);

Q_SIGNALS:
    void changed();

private:
    UIImage image_;
    QString title_;
    QPointer<UIView> customView_;
    bool system_ = false;
    SystemItem systemItem_ = SystemItem::done;
    Style style_ = Style::plain;
    QColor tint_;
    bool enabled_ = true;
    Action action_;
    QString identifier_;
};
