#pragma once

#include <QHash>
#include <QPointer>
#include <functional>

#include "platform/ui/UIViewController.h"

class QVariantAnimation;
class UINavigationBar;

// A stack of screens with a navigation bar. Pushed screens slide in from the right; popped ones
// slide out and are deleted once the transition is over. Completion blocks run after the
// transition (on the main queue; never inside the call). The keyboard follows: a pushed screen
// takes the focus (its preferred view, else its first control) when the stack held it, and a
// pop gives the focus back to the control of the uncovered screen that had it (the row or tile
// the user came from), else to that screen's first control.
class UINavigationController : public UIViewController {
    Q_OBJECT

public:
    explicit UINavigationController(UIViewController* root = nullptr, QObject* parent = nullptr);

    // The stack, root first.
    QList<UIViewController*> viewControllers() const { return childViewControllers(); }
    // Replaces the stack without a transition; screens no longer on it are deleted.
    void setViewControllers(const QList<UIViewController*>& stack);
    UIViewController* topViewController() const;
    // What the user sees: the top screen's presented screen if any, else the top screen.
    UIViewController* visibleViewController() const;

    void pushViewController(UIViewController* vc, bool animated, std::function<void()> completion = {});
    // Pops the top screen (never the root); returns it, or null. It is deleted after the
    // transition.
    UIViewController* popViewControllerAnimated(bool animated, std::function<void()> completion = {});
    // Pops everything above the root; returns the popped screens.
    QList<UIViewController*> popToRootViewControllerAnimated(bool animated, std::function<void()> completion = {});

    UINavigationBar* navigationBar();
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    // True while a push or pop transition runs.
    bool isTransitioning() const;

    // The top screen's own way back, else a pop when its back button shows (never the root's).
    bool accessibilityPerformEscape() override;
    // The top screen's.
    QWidget* preferredFocusedView() override;

protected:
    void loadView() override;
    QList<UIViewController*> childViewControllersForAppearance() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void transition(UIViewController* from, UIViewController* to, bool push, bool animated,
                    QList<UIViewController*> discarded, std::function<void()> completion);
    void finishRunningTransition();
    // Moves the focus held by the stack (or by nobody) from one screen to the next.
    void moveFocus(UIViewController* from, UIViewController* to, bool push);
    void layoutContent();
    void updateBar();
    void updateBottomBar();
    bool largeTitleFor(int index) const;
    QRect contentRect() const;

    UINavigationBar* bar_ = nullptr;
    QWidget* content_ = nullptr;
    bool barHidden_ = false;
    QPointer<QVariantAnimation> animation_;
    // Per screen under another one: the control that had the focus when it was covered.
    QHash<UIViewController*, QPointer<QWidget>> coveredFocus_;
};
