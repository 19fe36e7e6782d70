#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class UIBarButtonItem;

// What a screen shows in the navigation bar while it is on top of a navigation stack.
// The bar follows changes at once (changed()).
class UINavigationItem : public QObject {
    Q_OBJECT

public:
    enum class LargeTitleDisplayMode { automatic, always, never };

    explicit UINavigationItem(QObject* parent = nullptr) : QObject(parent) {}

    QString title() const { return title_; }
    void setTitle(const QString& title);

    // Items are owned by the caller or parented to the screen; the bar only shows them.
    QList<UIBarButtonItem*> leftBarButtonItems() const;
    void setLeftBarButtonItems(const QList<UIBarButtonItem*>& items);
    void setLeftBarButtonItem(UIBarButtonItem* item);
    QList<UIBarButtonItem*> rightBarButtonItems() const;
    void setRightBarButtonItems(const QList<UIBarButtonItem*>& items);
    void setRightBarButtonItem(UIBarButtonItem* item);

    LargeTitleDisplayMode largeTitleDisplayMode() const { return largeTitleDisplayMode_; }
    void setLargeTitleDisplayMode(LargeTitleDisplayMode mode);

    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides);

    // What going back from this screen does when a custom button stands in for the back button
    // (Escape, Alt+Left and the mouse's back button run it too); empty for the plain pop.
    const std::function<void()>& backAction() const { return backAction_; }
    void setBackAction(std::function<void()> action) { backAction_ = std::move(action); }

Q_SIGNALS:
    void changed();

private:
    QString title_;
    QList<QPointer<UIBarButtonItem>> left_;
    QList<QPointer<UIBarButtonItem>> right_;
    LargeTitleDisplayMode largeTitleDisplayMode_ = LargeTitleDisplayMode::automatic;
    bool hidesBackButton_ = false;
    std::function<void()> backAction_;
};
