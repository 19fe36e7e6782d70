#pragma once

#include <QAbstractButton>
#include <QPointer>

class UITabBar;
class UITabBarItem;

// The button of one tab bar item: picture above title, in the bar's tint when selected.
class UITabBarButton : public QAbstractButton {
    Q_OBJECT

public:
    UITabBarButton(UITabBarItem* item, UITabBar* bar);

    UITabBarItem* item() const { return item_; }
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<UITabBarItem> item_;
    UITabBar* bar_;
};
