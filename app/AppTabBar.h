#pragma once

#include <QPainterPath>
#include <QPointer>

#include "platform/ui/CALayer.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITabBar.h"

// The tab bar with a raised middle button over a red curved shape. The button is made with the
// bar and set up when the bar comes from a storyboard scene, and a press shows the first tab.
// Inside the bar it takes every touch within 120 points of its centre (over the neighbouring
// items too); above the bar only touches on its raised disc, so the controls of the screen
// around the bump get theirs. Main thread only.
class AppTabBar : public UITabBar {
    Q_OBJECT

public:
    explicit AppTabBar(QWidget* parent = nullptr);
    ~AppTabBar() override;

    UIButton* middleButton() const { return middleButton_; }
    // The shape layer of the last draw pass, or null before the first one.
    CALayer* shapeLayer() const { return shapeLayer_; }

    void awakeFromNib() override;
    void setupMiddleButton();
    void layoutSubviews() override;
    UIView* hitTest(const QPointF& point) override;
    void drawRect(const QRectF& rect) override;

    void addShape();
    QPainterPath createPath() const;
    void buttonPressed();

protected:
    QRegion touchRegion() const override;

private:
    // The bump above the bar and the button itself, in bar coordinates.
    QRegion raisedDisc() const;

    QPointer<UIButton> middleButton_;
    QPointer<CALayer> shapeLayer_;
};
