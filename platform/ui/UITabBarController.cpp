/*
 * Shows one child controller at a time in a content area above a tab bar, keeping the bar's items,
 * the selection and the children's appearance calls in step. A bar tap passes
 * shouldSelectViewController (item enabled, then delegate) before setSelectedIndex; showSelected
 * then moves the new tab's view into the content area, fades it in when the selection ran inside
 * an animation, hides the old view and carries focus across.
 */
#include "platform/ui/UITabBarController.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>

#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarItem.h"

// Walking up parent_ links finds the nearest enclosing tab bar controller however deep the screen
// sits below a tab; null when none encloses it.
UITabBarController* UIViewController::tabBarController() const {
    for (UIViewController* vc = parent_; vc; vc = vc->parent_) {
        if (auto* tabs = qobject_cast<UITabBarController*>(vc)) return tabs;
    }
    return nullptr;
}

UITabBarController::UITabBarController(QObject* parent) : UIViewController(parent) {}

UITabBar* UITabBarController::tabBar() {
    // Created on first use, so this never returns null; setTabBar wires the new bar to this
    // controller.
    if (!bar_) setTabBar(new UITabBar);
    return bar_;
}

void UITabBarController::setTabBar(UITabBar* bar) {
    if (bar_ == bar) return;
    // The old bar is deleted along with its connections; a replacement goes into a loaded
    // container at once, otherwise setUpContainer places it later.
    delete bar_;
    bar_ = bar;
    bar->setTabBarController(this);
    connect(bar, &UITabBar::itemTapped, this, [this](int index) {
        if (!shouldSelectViewController(index)) return;
        setSelectedIndex(index);
        if (delegate_) delegate_->didSelectViewController(this, selectedViewController());
    });
    if (UIView* container = viewIfLoaded()) {
        bar->setParent(container);
        bar->show();
        layoutContent();
    }
    updateItems();
}

void UITabBarController::loadView() {
    setUpContainer(new QWidget);
}

void UITabBarController::setUpContainer(QWidget* container) {
    container->setAutoFillBackground(true);
    content_ = new QWidget(container);
    content_->setObjectName(QStringLiteral("tabContent"));
    content_->installEventFilter(this);
    UITabBar* bar = tabBar();
    bar->setParent(container);
    bar->show();
    setView(container);
    showSelected(nullptr);
    layoutContent();
}

bool UITabBarController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (watched == viewIfLoaded()) layoutContent();
        if (watched == content_) {
            if (UIViewController* selected = selectedViewController(); selected && selected->isViewLoaded()) {
                selected->view()->setGeometry(content_->rect());
            }
        }
    }
    return UIViewController::eventFilter(watched, event);
}

void UITabBarController::layoutContent() {
    UIView* container = viewIfLoaded();
    if (!container) return;
    // A hidden bar gives the content the full height. Example: an 844-high container, a 64-high
    // bar and overhang 20 give content 780 high and a bar widget from y 760, 84 high, its bar
    // rectangle starting at 780.
    const int barHeight = barHidden_ ? 0 : bar_->barHeight();
    content_->setGeometry(0, 0, container->width(), container->height() - barHeight);
    bar_->setVisible(!barHidden_);
    bar_->setGeometry(0, container->height() - barHeight - bar_->overhang(), container->width(),
                      bar_->barHeight() + bar_->overhang());
    // Raised so that the overhanging part draws over the content's bottom edge.
    bar_->raise();
}

void UITabBarController::setViewControllers(const QList<UIViewController*>& viewControllers) {
    UIViewController* previous = selectedViewController();
    // The tab on screen gets disappearance calls around the swap, and a dropped one is deleted
    // later only after those calls have ended.
    if (previous && isVisible()) previous->beginAppearanceTransition(false, false);
    for (UIViewController* old : childViewControllers()) {
        if (!viewControllers.contains(old)) {
            old->removeFromParentViewController();
            if (old != previous) old->deleteLater();
        }
    }
    for (UIViewController* vc : viewControllers) addChildViewController(vc);
    // Any new list selects its first tab; an empty list selects none (-1).
    selected_ = viewControllers.isEmpty() ? -1 : 0;
    updateItems();
    if (previous && isVisible()) previous->endAppearanceTransition();
    if (previous && !viewControllers.contains(previous)) previous->deleteLater();
    if (isViewLoaded()) showSelected(nullptr);
}

void UITabBarController::updateItems() {
    if (!bar_) return;
    QList<UITabBarItem*> items;
    // Items follow child order, so a bar index and a child index name the same tab.
    for (UIViewController* vc : childViewControllers()) items.append(&vc->tabBarItem());
    bar_->setItems(items);
    bar_->setSelectedIndex(selected_);
}

UIViewController* UITabBarController::selectedViewController() const {
    const QList<UIViewController*>& tabs = childViewControllers();
    return selected_ >= 0 && selected_ < tabs.size() ? tabs.at(selected_) : nullptr;
}

bool UITabBarController::shouldSelectViewController(int index) const {
    const QList<UIViewController*>& tabs = childViewControllers();
    if (index < 0 || index >= tabs.size()) return false;
    UIViewController* vc = tabs.at(index);
    if (!vc->tabBarItem().isEnabled()) return false;
    return !delegate_ || delegate_->shouldSelectViewController(const_cast<UITabBarController*>(this), vc);
}

void UITabBarController::setSelectedIndex(int index) {
    const QList<UIViewController*>& tabs = childViewControllers();
    if (index < 0 || index >= tabs.size()) return;
    // Stored before the same-index return, so it is the surrounding animation duration at the
    // latest selection call; showSelected fades over it, so 0.25 gives a 250 ms fade and 0 gives
    // none.
    lastSelectionDuration_ = View::inheritedAnimationDuration();
    if (index == selected_) return;
    UIViewController* previous = selectedViewController();
    selected_ = index;
    if (bar_) bar_->setSelectedIndex(index);
    if (isViewLoaded()) showSelected(previous);
    Q_EMIT didSelectIndex(index);
}

void UITabBarController::showSelected(UIViewController* previous) {
    UIViewController* selected = selectedViewController();
    const bool visible = isVisible();
    // Focus is read before the old view is hidden, because hiding takes focus away from it.
    const QPointer<QWidget> focus = KeyboardFocus::focusIn(content_);
    if (visible && previous) previous->beginAppearanceTransition(false, false);
    if (selected) {
        UIView* view = selected->view();
        view->setParent(content_);
        view->setGeometry(content_->rect());
        view->show();
        view->raise();
        if (visible) selected->beginAppearanceTransition(true, false);
        const int ms = qRound(lastSelectionDuration_ * 1000);
        // A view that already has an effect, such as a fade still running, is not faded, so that
        // effect is not replaced.
        if (ms > 0 && !view->graphicsEffect()) {
            auto* fade = new QGraphicsOpacityEffect(view);
            view->setGraphicsEffect(fade);
            auto* animation = new QPropertyAnimation(fade, "opacity", fade);
            animation->setStartValue(0.0);
            animation->setEndValue(1.0);
            animation->setDuration(ms);
            QPointer<UIView> guarded = view;
            // Removing the effect when the fade ends lets a later selection fade the view again.
            connect(animation, &QPropertyAnimation::finished, view, [guarded] {
                if (guarded) guarded->setGraphicsEffect(nullptr);
            });
            animation->start(QAbstractAnimation::DeleteWhenStopped);
        }
    }
    if (previous && previous->isViewLoaded() && previous != selected) previous->view()->hide();
    // Focus inside the tab that went (a tool switching tabs when it is done) moves to the new
    // tab, not to whatever control follows.
    if (selected) KeyboardFocus::refocusIfGone(selected->view(), focus, selected->preferredFocusedView());
    // Ends come last, after the views have swapped and focus has moved, the old tab's before the
    // new one's.
    if (visible && previous) previous->endAppearanceTransition();
    if (visible && selected) selected->endAppearanceTransition();
}

QList<UIViewController*> UITabBarController::childViewControllersForAppearance() const {
    UIViewController* selected = selectedViewController();
    // Only the tab on screen takes part in this controller's appearance forwarding.
    return selected ? QList<UIViewController*>{selected} : QList<UIViewController*>{};
}

void UITabBarController::setTabBarHidden(bool hidden) {
    barHidden_ = hidden;
    layoutContent();
}

bool UITabBarController::accessibilityPerformEscape() {
    UIViewController* selected = selectedViewController();
    // Escape goes only to the selected tab; false when none is selected or it does not handle it.
    return selected && selected->accessibilityPerformEscape();
}
