#pragma once

#include <QList>
#include <QPointer>

#include "platform/ui/UIViewController.h"

class QWidget;
class UITabBar;
class UITabBarController;

// Optional answers about tab switching by taps.
class UITabBarControllerDelegate {
public:
    virtual ~UITabBarControllerDelegate() = default;
    virtual bool shouldSelectViewController(UITabBarController* controller, UIViewController* vc) {
        Q_UNUSED(controller);
        Q_UNUSED(vc);
        return true;
    }
    virtual void didSelectViewController(UITabBarController* controller, UIViewController* vc) {
        Q_UNUSED(controller);
        Q_UNUSED(vc);
    }
};

// Tabs of screens with a bar at the bottom. Selecting a tab inside View::animate() cross-fades
// to it over the block's duration.
class UITabBarController : public UIViewController {
    Q_OBJECT

public:
    explicit UITabBarController(QObject* parent = nullptr);

    QList<UIViewController*> viewControllers() const { return childViewControllers(); }
    // The controller takes the screens (deleting the ones it had); the first is selected.
    void setViewControllers(const QList<UIViewController*>& viewControllers);

    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int index);
    UIViewController* selectedViewController() const;
    // Duration in seconds of the animation of the last selection change (0 without one).
    double lastSelectionAnimationDuration() const { return lastSelectionDuration_; }

    UITabBar* tabBar();
    // Replaces the bar (before the view loads), e.g. by a custom bar class; takes ownership.
    void setTabBar(UITabBar* bar);
    bool isTabBarHidden() const { return barHidden_; }
    void setTabBarHidden(bool hidden);

    // Not owned.
    UITabBarControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(UITabBarControllerDelegate* delegate) { delegate_ = delegate; }

    // Whether a tap selects the tab at index: its item is enabled and the delegate agrees.
    bool shouldSelectViewController(int index) const;

    // Asks the selected screen.
    bool accessibilityPerformEscape() override;

Q_SIGNALS:
    void didSelectIndex(int index);

protected:
    void loadView() override;
    // Builds the controller's view inside container (a scene's root view); loadView() uses a
    // plain one.
    void setUpContainer(QWidget* container);
    QList<UIViewController*> childViewControllersForAppearance() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutContent();
    void showSelected(UIViewController* previous);
    void updateItems();

    QWidget* content_ = nullptr;
    UITabBar* bar_ = nullptr;
    int selected_ = -1;
    bool barHidden_ = false;
    double lastSelectionDuration_ = 0;
    UITabBarControllerDelegate* delegate_ = nullptr;
};
