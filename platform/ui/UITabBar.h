#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include "platform/ui/UIHitTesting.h"
#include "platform/ui/UITabBarController.h"

class QAbstractButton;
class UITabBarItem;
class UITabBarController;

// The bar of a tab bar controller: one button per item, evenly spread.
//
// Coordinates: the bar's own coordinates put (0, 0) at the top-left corner of the bar. A bar
// whose content rises above its top edge (setOverhang) is a taller widget whose bounds origin is
// (0, -overhang); frame and centre of its subviews are still given in bar coordinates.
//
// Touches are routed through hitTest(): a press the hit test gives to another view than the one
// under the finger (a raised button's larger capture area) goes to that view.
//
// Drawing happens in display passes (drawRect), run after the bar is shown or resized or when
// setNeedsDisplay() asks; the default pass draws the platform's background.
class UITabBar : public QWidget, public UIHitTesting {
    Q_OBJECT

public:
    static constexpr int kDefaultHeight = 64;

    explicit UITabBar(QWidget* parent = nullptr);

    void setItems(const QList<UITabBarItem*>& items);
    QList<UITabBarItem*> items() const;
    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int index);
    // The button of item index, or null.
    QAbstractButton* itemButton(int index) const;

    // The tab bar controller showing this bar, or null.
    UITabBarController* tabBarController() const { return controller_; }
    void setTabBarController(UITabBarController* controller) { controller_ = controller; }

    // Height of the bar itself, without the overhang.
    int barHeight() const { return barHeight_; }
    void setBarHeight(int height);
    int overhang() const { return overhang_; }
    void setOverhang(int overhang);
    // The bar's rectangle in bar coordinates.
    QRectF barRect() const;

    QColor barTintColor() const { return barTint_; }
    void setBarTintColor(const QColor& color);
    QColor tintColor() const;
    void setTintColor(const QColor& color);
    QColor unselectedItemTintColor() const;
    void setUnselectedItemTintColor(const QColor& color);

    // Called by a storyboard scene once the bar is built from it.
    virtual void awakeFromNib() {}
    // Places the item buttons; subclasses add to it. Runs at every resize.
    virtual void layoutSubviews();
    // One display pass. The default draws the platform's background.
    virtual void drawRect(const QRectF& rect);
    void setNeedsDisplay();
    // Runs a pending display pass now.
    void displayIfNeeded();

    UIView* hitTest(const QPointF& point) override;

Q_SIGNALS:
    // A tap on the item at index.
    void itemTapped(int index);

protected:
    // The area (widget coordinates) that takes touches and is drawn; the bar rectangle by default.
    virtual QRegion touchRegion() const;
    void updateTouchRegion();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool routePress(QWidget* receiver, const QPointF& barPoint);
    bool routeRelease(const QPointF& barPoint);
    void rebuildButtons();
    void refreshButtons();

    QList<QPointer<UITabBarItem>> items_;
    QList<QAbstractButton*> buttons_;
    int selected_ = -1;
    int barHeight_ = kDefaultHeight;
    int overhang_ = 0;
    QColor barTint_;
    QColor tint_;
    QColor unselectedTint_;
    bool displayPending_ = false;
    bool drawsDefaultBackground_ = true;
    QPointer<QAbstractButton> captured_;
    QPointer<UITabBarController> controller_;
};
