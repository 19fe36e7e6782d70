#pragma once

#include <QPointer>
#include <functional>

#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/UIViewController.h"

class QVariantAnimation;
class SideMenuOverlay;

// The side-menu container: a content screen, a left menu that slides in from the left edge over
// the dimmed content, and an optional right menu (from the right edge). A tap on the dimmed
// content closes the open menu. With parallax on, the content drifts along with the menu. An
// open menu holds the keyboard: the focus goes to its first control and comes back when it
// closes.
class SideMenuController : public UIViewController {
    Q_OBJECT

public:
    enum class Side { left, right };

    SideMenuController(UIViewController* content, UIViewController* leftMenu, UIViewController* rightMenu = nullptr,
                       QObject* parent = nullptr);

    UIViewController* contentViewController() const { return content_; }
    UIViewController* leftMenuViewController() const { return left_; }
    UIViewController* rightMenuViewController() const { return right_; }

    bool isParallaxEnabled() const { return parallax_; }
    void setParallaxEnabled(bool enabled);

    void showLeftMenu(bool animated = true);
    void showRightMenu(bool animated = true);
    void hideMenu(bool animated = true);
    bool isLeftMenuVisible() const { return open_ == Side::left && shown_; }
    bool isRightMenuVisible() const { return open_ == Side::right && shown_; }

    // Width of a menu panel for the current size of the container.
    int menuWidth() const;

    // Closes the open menu, else asks the content screen.
    bool accessibilityPerformEscape() override;

protected:
    void loadView() override;
    QList<UIViewController*> childViewControllersForAppearance() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMenu(Side side, bool animated);
    // Hides the content under the open menu (its picture stays in sight), or shows it again.
    void coverContent(bool covered);
    void animateTo(double target, bool animated, std::function<void()> done = {});
    void applyProgress(double progress);
    UIViewController* menu(Side side) const { return side == Side::left ? left_ : right_; }
    QWidget* panel(Side side) const;

    QPointer<UIViewController> content_;
    QPointer<UIViewController> left_;
    QPointer<UIViewController> right_;
    QWidget* leftPanel_ = nullptr;
    QWidget* rightPanel_ = nullptr;
    SideMenuOverlay* overlay_ = nullptr;
    bool parallax_ = true;
    Side open_ = Side::left;
    bool shown_ = false;
    double progress_ = 0;
    QPointer<QVariantAnimation> animation_;
    KeyboardFocus::Return focusReturn_;
};
