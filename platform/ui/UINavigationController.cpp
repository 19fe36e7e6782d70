/*
 * Manages a stack of child view controllers; the last one is on top and is shown under a
 * navigation bar. The container view holds the bar and a content widget, and the top controller's
 * view lives inside the content widget. push, pop, popToRoot and setViewControllers first finish
 * any running animation and then change the children. Before the view is loaded they only update
 * the tab bar and queue the completion. Otherwise transition() shows the new top view, moves
 * keyboard focus, sends appearance callbacks, updates both bars and slides the views. Its finish
 * step hides the old view, ends the appearance callbacks and deletes popped controllers later.
 */
#include "platform/ui/UINavigationController.h"

#include <QEvent>
#include <QVariantAnimation>

#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIPresentation.h"
#include "platform/ui/UITabBarController.h"

UINavigationController* UIViewController::navigationController() const {
    // Starts at the parent, so a navigation controller nested in another one reports the outer
    // controller.
    for (UIViewController* vc = parent_; vc; vc = vc->parent_) {
        if (auto* navigation = qobject_cast<UINavigationController*>(vc)) return navigation;
    }
    return nullptr;
}

UINavigationController::UINavigationController(UIViewController* root, QObject* parent) : UIViewController(parent) {
    if (root) addChildViewController(root);
}

void UINavigationController::loadView() {
    auto* container = new QWidget;
    container->setObjectName(QString::fromLatin1(metaObject()->className()));
    container->setAutoFillBackground(true);
    // The bar may already exist from an earlier navigationBar() call, and its settings carry over.
    bar_ = navigationBar();
    bar_->setParent(container);
    content_ = new QWidget(container);
    content_->setObjectName(QStringLiteral("navigationContent"));
    // Content resizes are filtered so the child views follow the content size.
    content_->installEventFilter(this);
    setView(container);
    bar_->setBackAction([this] { popViewControllerAnimated(true); });
    if (UIViewController* top = topViewController()) {
        // A controller pushed before the view loaded has its view placed into the content widget
        // only now.
        top->view()->setParent(content_);
        top->view()->show();
    }
    updateBar();
    layoutContent();
}

UINavigationBar* UINavigationController::navigationBar() {
    if (!bar_) bar_ = new UINavigationBar;
    return bar_;
}

bool UINavigationController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == content_ && event->type() == QEvent::Resize) {
        for (UIViewController* vc : childViewControllers()) {
            // While an animation runs, it is moving the views, so they are not resized here; the
            // finish step sets their geometry afterwards.
            if (vc->isViewLoaded() && vc->view()->parentWidget() == content_ && !isTransitioning()) {
                vc->view()->setGeometry(content_->rect());
            }
        }
    }
    if (watched == viewIfLoaded() && event->type() == QEvent::Resize) layoutContent();
    return UIViewController::eventFilter(watched, event);
}

QRect UINavigationController::contentRect() const {
    return content_ ? content_->rect() : QRect();
}

void UINavigationController::layoutContent() {
    UIView* container = viewIfLoaded();
    if (!container) return;
    // A hidden bar takes no height, so the content fills the container.
    const int barHeight = barHidden_ ? 0 : bar_->preferredHeight();
    bar_->setVisible(!barHidden_);
    bar_->setGeometry(0, 0, container->width(), barHeight);
    content_->setGeometry(0, barHeight, container->width(), container->height() - barHeight);
}

UIViewController* UINavigationController::topViewController() const {
    return childViewControllers().isEmpty() ? nullptr : childViewControllers().last();
}

UIViewController* UINavigationController::visibleViewController() const {
    UIViewController* top = topViewController();
    if (!top) return nullptr;
    while (top->presentedViewController()) top = top->presentedViewController();
    return top;
}

QList<UIViewController*> UINavigationController::childViewControllersForAppearance() const {
    UIViewController* top = topViewController();
    return top ? QList<UIViewController*>{top} : QList<UIViewController*>{};
}

bool UINavigationController::largeTitleFor(int index) const {
    if (!bar_ || !bar_->prefersLargeTitles()) return false;
    const QList<UIViewController*> stack = childViewControllers();
    // Walks from index down to the root, and the first always or never decides; automatic defers
    // to the controller below. Example: root never, pushed automatic gives false. An all-automatic
    // stack, or an empty one with index -1, gives true.
    for (int i = index; i >= 0; --i) {
        switch (stack.at(i)->navigationItem().largeTitleDisplayMode()) {
        case UINavigationItem::LargeTitleDisplayMode::always: return true;
        case UINavigationItem::LargeTitleDisplayMode::never: return false;
        case UINavigationItem::LargeTitleDisplayMode::automatic: break;
        }
    }
    return true;
}

void UINavigationController::updateBar() {
    if (!bar_) return;
    UIViewController* top = topViewController();
    const int index = static_cast<int>(childViewControllers().size()) - 1;
    if (top) {
        // Drops this item's earlier connection first, so repeated updateBar calls do not stack up
        // handlers.
        disconnect(&top->navigationItem(), &UINavigationItem::changed, this, nullptr);
        connect(&top->navigationItem(), &UINavigationItem::changed, this, [this] {
            updateBar();
            layoutContent();
        });
    }
    bar_->showItem(top ? &top->navigationItem() : nullptr, top ? top->title() : QString(), largeTitleFor(index),
                   index > 0);
    layoutContent();
}

void UINavigationController::updateBottomBar() {
    UITabBarController* tabs = tabBarController();
    if (!tabs) return;
    bool hides = false;
    // The tab bar hides while any controller in the stack asks for it, not only the top one.
    for (UIViewController* vc : childViewControllers()) hides = hides || vc->hidesBottomBarWhenPushed();
    tabs->setTabBarHidden(hides);
}

bool UINavigationController::accessibilityPerformEscape() {
    UIViewController* top = topViewController();
    if (!top) return false;
    // The top controller gets the first chance to handle escape.
    if (top->accessibilityPerformEscape()) return true;
    UINavigationItem& item = top->navigationItem();
    // Same rule the bar uses for the back button; stack depth is checked next.
    const bool backShown = item.leftBarButtonItems().isEmpty() && !item.hidesBackButton();
    if (childViewControllers().size() < 2 || !backShown) return false;
    popViewControllerAnimated(true);
    return true;
}

bool UINavigationController::isTransitioning() const {
    return animation_ && animation_->state() == QAbstractAnimation::Running;
}

void UINavigationController::finishRunningTransition() {
    // Jumping to the end stops the animation and emits finished, so the pending finish step runs
    // before the next change.
    if (isTransitioning()) animation_->setCurrentTime(animation_->duration());
}

void UINavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    // animated is ignored; the bar shows or hides at once.
    Q_UNUSED(animated);
    barHidden_ = hidden;
    layoutContent();
}

void UINavigationController::setViewControllers(const QList<UIViewController*>& stack) {
    finishRunningTransition();
    UIViewController* oldTop = topViewController();
    const QList<UIViewController*> old = childViewControllers();
    for (UIViewController* vc : old) {
        // Controllers dropped from the stack are deleted later; the ones kept are removed too and
        // re-added in the new order below.
        if (!stack.contains(vc)) {
            vc->removeFromParentViewController();
            vc->deleteLater();
        } else {
            vc->removeFromParentViewController();
        }
    }
    for (UIViewController* vc : stack) addChildViewController(vc);
    UIViewController* newTop = topViewController();
    // Views are swapped only when the top changes and the view exists, and always without
    // animation.
    if (isViewLoaded() && oldTop != newTop) {
        if (isVisible() && oldTop) oldTop->beginAppearanceTransition(false, false);
        if (oldTop && oldTop->isViewLoaded()) oldTop->view()->hide();
        if (newTop) {
            newTop->view()->setParent(content_);
            newTop->view()->setGeometry(content_->rect());
            newTop->view()->show();
            if (isVisible()) newTop->beginAppearanceTransition(true, false);
        }
        if (oldTop) oldTop->endAppearanceTransition();
        if (newTop) newTop->endAppearanceTransition();
    }
    updateBar();
    updateBottomBar();
}

void UINavigationController::pushViewController(UIViewController* vc, bool animated, std::function<void()> completion) {
    // Null, already stacked or presented controllers are ignored.
    if (!vc || childViewControllers().contains(vc) || vc->presentingViewController()) return;
    finishRunningTransition();
    UIViewController* from = topViewController();
    addChildViewController(vc);
    // Before the view loads, the push only records the child; loadView shows its view later.
    if (!isViewLoaded()) {
        updateBottomBar();
        if (completion) UIPresentation::runLater(std::move(completion));
        return;
    }
    transition(from, vc, true, animated, {}, std::move(completion));
}

UIViewController* UINavigationController::popViewControllerAnimated(bool animated, std::function<void()> completion) {
    finishRunningTransition();
    const QList<UIViewController*> stack = childViewControllers();
    // The root alone cannot be popped: this returns null and still runs the completion.
    if (stack.size() < 2) {
        if (completion) UIPresentation::runLater(std::move(completion));
        return nullptr;
    }
    UIViewController* popped = stack.last();
    // Removed before the transition so that topViewController() already returns the controller
    // being revealed.
    popped->removeFromParentViewController();
    if (!isViewLoaded()) {
        popped->deleteLater();
        updateBottomBar();
        if (completion) UIPresentation::runLater(std::move(completion));
        return popped;
    }
    // The popped controller is passed as discarded and deleted after the slide finishes.
    transition(popped, topViewController(), false, animated, {popped}, std::move(completion));
    return popped;
}

QList<UIViewController*> UINavigationController::popToRootViewControllerAnimated(bool animated,
                                                                                 std::function<void()> completion) {
    finishRunningTransition();
    QList<UIViewController*> stack = childViewControllers();
    if (stack.size() < 2) {
        if (completion) UIPresentation::runLater(std::move(completion));
        return {};
    }
    // Everything above the root is removed. Only the old top slides away; the middle controllers
    // are deleted with it.
    const QList<UIViewController*> popped = stack.mid(1);
    for (UIViewController* vc : popped) vc->removeFromParentViewController();
    if (!isViewLoaded()) {
        for (UIViewController* vc : popped) vc->deleteLater();
        updateBottomBar();
        if (completion) UIPresentation::runLater(std::move(completion));
        return popped;
    }
    transition(popped.last(), stack.first(), false, animated, popped, std::move(completion));
    return popped;
}

QWidget* UINavigationController::preferredFocusedView() {
    UIViewController* top = topViewController();
    return top ? top->preferredFocusedView() : nullptr;
}

void UINavigationController::moveFocus(UIViewController* from, UIViewController* to, bool push) {
    QWidget* focus = view()->window()->focusWidget();
    // When focus is outside this view, focus is left alone and nothing is remembered.
    if (focus && !view()->isAncestorOf(focus)) return;  // a presented screen or another part holds it
    // On pop, the widget that had focus when the revealed controller was covered is taken back.
    QWidget* back = push ? nullptr : coveredFocus_.take(to).data();
    // On push, the current focus is remembered for the controller being covered.
    if (push && from) coveredFocus_.insert(from, focus);
    for (auto it = coveredFocus_.begin(); it != coveredFocus_.end();) {
        // Entries for controllers no longer in the stack are dropped.
        it = childViewControllers().contains(it.key()) ? std::next(it) : coveredFocus_.erase(it);
    }
    // A remembered widget is used only if it is still visible and enabled; otherwise the new top's
    // preferred or first focusable view is chosen.
    if (back && back->isVisible() && back->isEnabled()) {
        back->setFocus(Qt::OtherFocusReason);
    } else {
        KeyboardFocus::focusFirst(to->view(), to->preferredFocusedView());
    }
}

void UINavigationController::transition(UIViewController* from, UIViewController* to, bool push, bool animated,
                                        QList<UIViewController*> discarded, std::function<void()> completion) {
    const bool visible = isVisible();
    UIView* toView = to->view();
    toView->setParent(content_);
    toView->setGeometry(content_->rect());
    toView->show();
    // A pushed view is raised so it slides over the old one; on pop, the leaving view is raised
    // further down.
    if (push) toView->raise();
    moveFocus(from, to, push);
    if (visible) {
        if (from) from->beginAppearanceTransition(false, animated);
        to->beginAppearanceTransition(true, animated);
    }
    updateBar();
    updateBottomBar();

    // Guarded pointers, because the controllers may be deleted before the animation finishes.
    QPointer<UIViewController> fromGuard = from;
    QPointer<UIViewController> toGuard = to;
    QList<QPointer<UIViewController>> discardedGuards;
    for (UIViewController* vc : discarded) discardedGuards.append(vc);
    // finish uses visible as it was at the start, so end calls pair with the begin calls even if
    // visibility changes during the slide.
    auto finish = [this, fromGuard, toGuard, discardedGuards, visible, completion = std::move(completion)] {
        if (fromGuard && fromGuard->isViewLoaded()) fromGuard->view()->hide();
        if (toGuard && toGuard->isViewLoaded()) toGuard->view()->setGeometry(content_->rect());
        if (visible) {
            if (fromGuard) fromGuard->endAppearanceTransition();
            if (toGuard) toGuard->endAppearanceTransition();
        }
        for (const auto& vc : discardedGuards) {
            if (vc) vc->deleteLater();
        }
        if (completion) UIPresentation::runLater(completion);
    };

    const int ms = View::transitionMilliseconds(animated);
    // With no animation, or nothing to slide from, the finish step runs at once.
    if (ms == 0 || !from) {
        finish();
        return;
    }
    UIView* fromView = from->view();
    // On pop, the leaving view stays above the revealed one as it slides off.
    if (!push) fromView->raise();
    const int width = content_->width();
    auto* animation = new QVariantAnimation(this);
    animation_ = animation;
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(ms);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    QPointer<UIView> fromViewGuard = fromView;
    QPointer<UIView> toViewGuard = toView;
    // Example with width 400: on push at p = 0.5 the new view is at 200 and the old one at -60; at
    // p = 1 they are at 0 and -120. On pop the old view moves to 400·p while the revealed view
    // comes in from -120 to 0.
    connect(animation, &QVariantAnimation::valueChanged, this, [=](const QVariant& value) {
        const double p = value.toDouble();
        if (push) {
            if (toViewGuard) toViewGuard->move(qRound(width * (1 - p)), 0);
            if (fromViewGuard) fromViewGuard->move(qRound(-width * 0.3 * p), 0);
        } else {
            if (fromViewGuard) fromViewGuard->move(qRound(width * p), 0);
            if (toViewGuard) toViewGuard->move(qRound(-width * 0.3 * (1 - p)), 0);
        }
    });
    connect(animation, &QVariantAnimation::finished, this, finish);
    // DeleteWhenStopped frees the animation when it stops; animation_ is used only to ask whether
    // it is still running.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
