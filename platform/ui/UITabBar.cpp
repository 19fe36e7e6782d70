/*
 * Lays out one button per item across the bar and routes presses through hitTest, so that a view
 * chosen by the hit test can take a touch landing on another. Layout and the touch mask follow
 * every resize and overhang change. Painting runs in deferred display passes, and paintEvent draws
 * the default background only when the last pass ran the base drawRect.
 */
#include "platform/ui/UITabBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "platform/ui/UITabBarButton.h"
#include "platform/ui/UITabBarItem.h"

UITabBar::UITabBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tabBar"));
    setAccessibleName(QStringLiteral("Tab bar"));
}

void UITabBar::setItems(const QList<UITabBarItem*>& items) {
    items_.clear();
    for (UITabBarItem* item : items) {
        items_.append(item);
        // UniqueConnection keeps an item passed again on a later setItems call from refreshing the
        // buttons twice per change.
        connect(item, &UITabBarItem::changed, this, &UITabBar::refreshButtons, Qt::UniqueConnection);
    }
    rebuildButtons();
}

QList<UITabBarItem*> UITabBar::items() const {
    QList<UITabBarItem*> result;
    for (const auto& item : items_) {
        if (item) result.append(item);
    }
    return result;
}

void UITabBar::setSelectedIndex(int index) {
    // No bounds check here: an index out of range, such as -1, leaves every button unselected,
    // because itemButton then returns null.
    selected_ = index;
    refreshButtons();
}

QAbstractButton* UITabBar::itemButton(int index) const {
    return index >= 0 && index < buttons_.size() ? buttons_.at(index) : nullptr;
}

void UITabBar::setBarHeight(int height) {
    barHeight_ = height;
    updateGeometry();
    layoutSubviews();
}

void UITabBar::setOverhang(int overhang) {
    overhang_ = overhang;
    // The bounds origin keeps bar coordinates unchanged while the widget grows upward: with
    // overhang 20, widget point (0, 20) is the bar's top-left corner.
    View::setBoundsOrigin(this, QPointF(0, -overhang));
    layoutSubviews();
    updateTouchRegion();
}

QRectF UITabBar::barRect() const {
    return QRectF(0, 0, width(), barHeight_);
}

void UITabBar::setBarTintColor(const QColor& color) {
    barTint_ = color;
    update();
}

QColor UITabBar::tintColor() const {
    return tint_.isValid() ? tint_ : palette().color(QPalette::Highlight);
}

void UITabBar::setTintColor(const QColor& color) {
    tint_ = color;
    refreshButtons();
}

QColor UITabBar::unselectedItemTintColor() const {
    return unselectedTint_.isValid() ? unselectedTint_ : QColor(142, 142, 147);
}

void UITabBar::setUnselectedItemTintColor(const QColor& color) {
    unselectedTint_ = color;
    refreshButtons();
}

void UITabBar::rebuildButtons() {
    qDeleteAll(buttons_);
    buttons_.clear();
    for (int i = 0; i < items_.size(); ++i) {
        auto* button = new UITabBarButton(items_.at(i), this);
        button->installEventFilter(this);
        connect(button, &QAbstractButton::clicked, this, [this, i] { Q_EMIT itemTapped(i); });
        button->show();
        buttons_.append(button);
    }
    layoutSubviews();
    // Raised views added by subclasses stay above the item buttons.
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !qobject_cast<UITabBarButton*>(widget)) widget->raise();
    }
}

void UITabBar::refreshButtons() {
    for (QAbstractButton* button : std::as_const(buttons_)) static_cast<UITabBarButton*>(button)->refresh();
}

void UITabBar::layoutSubviews() {
    if (buttons_.isEmpty()) return;
    // Buttons share the width evenly, with fractional widths: 375 points over 4 buttons gives
    // 93.75 each, the second starting at x 93.75.
    const qreal width = qreal(this->width()) / buttons_.size();
    for (int i = 0; i < buttons_.size(); ++i) {
        View::setFrame(buttons_.at(i), QRectF(i * width, 0, width, barHeight_));
    }
}

QRegion UITabBar::touchRegion() const {
    return QRegion(0, overhang_, width(), barHeight_);
}

void UITabBar::updateTouchRegion() {
    if (overhang_ > 0) {
        // With an overhang the widget is taller than the bar, so the mask limits clicks and
        // painting to the bar and lets clicks in the strip above fall through.
        setMask(touchRegion());
    } else {
        clearMask();
    }
}

void UITabBar::drawRect(const QRectF&) {
    // The base pass only marks the default background for drawing; displayIfNeeded clears the mark
    // first, so an override that skips the base leaves paintEvent drawing nothing.
    drawsDefaultBackground_ = true;
}

void UITabBar::setNeedsDisplay() {
    // Requests are coalesced: several calls in one event-loop turn run a single pass on the next
    // turn.
    if (displayPending_) return;
    displayPending_ = true;
    QTimer::singleShot(0, this, &UITabBar::displayIfNeeded);
}

void UITabBar::displayIfNeeded() {
    if (!displayPending_) return;
    displayPending_ = false;
    drawsDefaultBackground_ = false;
    drawRect(barRect());
    update();
}

UIView* UITabBar::hitTest(const QPointF& point) {
    return View::defaultHitTest(this, point);
}

void UITabBar::paintEvent(QPaintEvent*) {
    if (!drawsDefaultBackground_) return;
    QPainter painter(this);
    const QRect bar(0, overhang_, width(), barHeight_);
    painter.fillRect(bar, barTint_.isValid() ? barTint_ : palette().color(QPalette::Window));
    painter.fillRect(QRect(0, overhang_, width(), 1), UIColor::separatorColor());
}

void UITabBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutSubviews();
    updateTouchRegion();
    setNeedsDisplay();
}

void UITabBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setNeedsDisplay();
}

bool UITabBar::routePress(QWidget* receiver, const QPointF& barPoint) {
    UIView* target = hitTest(barPoint);
    // Normal delivery goes on (false) when nothing is hit or the hit view is the one already
    // receiving the press; only buttons are captured.
    if (!target || target == receiver) return false;
    auto* button = qobject_cast<QAbstractButton*>(target);
    if (!button) return false;
    button->setDown(true);
    captured_ = button;
    return true;
}

bool UITabBar::routeRelease(const QPointF& barPoint) {
    if (!captured_) return false;
    // The capture ends before click(), and the click fires only if the release is still over the
    // captured button, so dragging off cancels the tap.
    QPointer<QAbstractButton> button = captured_;
    captured_ = nullptr;
    button->setDown(false);
    if (hitTest(barPoint) == button) button->click();
    return true;
}

void UITabBar::mousePressEvent(QMouseEvent* event) {
    // Widget positions become bar coordinates by adding the bounds origin: with overhang 20, a
    // press at widget y 30 is bar y 10.
    const QPointF barPoint = event->position() + View::boundsOrigin(this);
    if (routePress(this, barPoint)) {
        event->accept();
    } else {
        event->ignore();
    }
}

void UITabBar::mouseReleaseEvent(QMouseEvent* event) {
    if (routeRelease(event->position() + View::boundsOrigin(this))) {
        event->accept();
    } else {
        event->ignore();
    }
}

bool UITabBar::eventFilter(QObject* watched, QEvent* event) {
    auto* button = qobject_cast<UITabBarButton*>(watched);
    if (button && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPointF barPoint = View::convertPoint(mouse->position(), button, this);
        // A press whose target is the button itself returns false and the button handles it as
        // usual; a press rerouted elsewhere is swallowed here.
        if (event->type() == QEvent::MouseButtonPress) return routePress(button, barPoint);
        return routeRelease(barPoint);
    }
    return QWidget::eventFilter(watched, event);
}
