#pragma once

#include <QAbstractButton>
#include <QPointer>

class UITabBar;
class UITabBarItem;

// The button of one tab bar item: picture above title, in the bar's tint when selected. Screen
// readers find it as a page tab named by its title, selected (and checked) while its tab shows;
// they skip an item with neither title nor picture, which only keeps a slot free. Main thread only.
class UITabBarButton : public QAbstractButton {
    Q_OBJECT

public:
    UITabBarButton(UITabBarItem* item, UITabBar* bar);

    UITabBarItem* item() const { return item_; }
    // Whether the bar shows this button's tab.
    bool isSelectedTab() const;
    // Takes the item's title, state and the selection anew.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<UITabBarItem> item_;
    UITabBar* bar_;
    bool wasSelected_ = false;
};
