#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <functional>

#include "platform/ui/UIView.h"

class UINavigationController;
class UITabBarController;
class SideMenuController;
class UINavigationItem;
class UITabBarItem;
class UIPopoverPresentationController;

// How a presented controller is laid out inside the window.
//  - automatic, pageSheet: a sheet sliding up from the bottom, leaving a strip of dimmed
//    content visible at the top (on the pad idiom, a centred card).
//  - formSheet: a centred card of preferredContentSize() (or a default size) over dimmed content.
//  - fullScreen: covers the window; the screens underneath disappear (and appear again on
//    dismissal: they get viewWillDisappear/viewWillAppear).
//  - overFullScreen: covers the window without dimming; transparent parts of the presented view
//    show what is underneath (alerts draw their own dimmed backdrop this way).
//  - popover: on the pad idiom a card next to popoverPresentationController()'s anchor; on the
//    phone idiom it adapts to a sheet.
enum class UIModalPresentationStyle { automatic, pageSheet, formSheet, fullScreen, overFullScreen, popover };

// How the presentation moves: sliding up from the bottom edge, or fading in place.
enum class UIModalTransitionStyle { coverVertical, crossDissolve };

enum class UIUserInterfaceStyle { unspecified, light, dark };

// A screen: owns a root view, loaded once on first access, and the screens it contains or
// presents.
//
// Ownership: a controller is a QObject. Containers (navigation stack, tabs, side menu) and
// presenters become the QObject parent of the controllers they hold, and delete them with
// deleteLater() once popped, removed or dismissed. The root view is deleted with its controller.
// Work that comes back later must hold a controller through QPointer.
//
// Presentation never blocks: the presented controller's view is shown inside the presenter's
// top-level window as an overlay above everything else, and the call returns at once.
// Completion blocks run on the main queue after the (short) transition, never inside the call.
//
// Main thread only.
class UIViewController : public QObject {
    Q_OBJECT

public:
    explicit UIViewController(QObject* parent = nullptr);
    ~UIViewController() override;

    // --- View --------------------------------------------------------------------------------
    // The root view; the first call runs loadView() then viewDidLoad().
    UIView* view();
    UIView* viewIfLoaded() const { return view_; }
    bool isViewLoaded() const { return view_ != nullptr; }

    // --- Lifecycle (override; the base versions do nothing) ----------------------------------
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewWillDisappear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidDisappear(bool animated) { Q_UNUSED(animated); }
    // After every resize of the root view.
    virtual void viewDidLayoutSubviews() {}

    // Sends viewWillAppear/viewWillDisappear to this controller and to the children it shows,
    // then (endAppearanceTransition) the matching did-callback. A controller already in the
    // requested state is skipped, so callbacks never double up. Containers and presentation
    // call these; screens do not.
    void beginAppearanceTransition(bool isAppearing, bool animated);
    void endAppearanceTransition();
    // True between viewWillAppear and viewWillDisappear.
    bool isVisible() const;

    // --- Title and items ---------------------------------------------------------------------
    QString title() const { return title_; }
    // Also becomes the navigation item's and the tab bar item's title.
    void setTitle(const QString& title);
    UINavigationItem& navigationItem();
    UITabBarItem& tabBarItem();

    // --- Containment -------------------------------------------------------------------------
    UIViewController* parentViewController() const { return parent_; }
    const QList<UIViewController*>& childViewControllers() const { return children_; }
    // Makes child a contained screen of this one (and its QObject child). Its view is placed by
    // the container.
    void addChildViewController(UIViewController* child);
    // Detaches this screen from its container; the caller becomes responsible for it (it keeps
    // its QObject parent until the caller reparents or deletes it).
    void removeFromParentViewController();

    // The nearest container of each kind among the ancestors, or null.
    UINavigationController* navigationController() const;
    UITabBarController* tabBarController() const;
    SideMenuController* sideMenuController() const;

    // --- Presentation ------------------------------------------------------------------------
    // Presents vc above this screen's window. If this screen already presents one, vc is
    // presented by the top-most presented screen instead. This screen becomes vc's QObject
    // parent; vc is deleted after its dismissal.
    void presentViewController(UIViewController* vc, bool animated, std::function<void()> completion = {});
    // Dismisses what this screen presents; when it presents nothing, asks the screen that
    // presented it (or its nearest presented ancestor) to dismiss it. Anything presented above
    // the dismissed screen goes with it.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
    UIViewController* presentedViewController() const { return presented_; }
    UIViewController* presentingViewController() const { return presenting_; }

    UIModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
    void setModalPresentationStyle(UIModalPresentationStyle style);
    UIModalTransitionStyle modalTransitionStyle() const { return transitionStyle_; }
    void setModalTransitionStyle(UIModalTransitionStyle style) { transitionStyle_ = style; }
    // Size of a formSheet or popover card; empty for the default.
    QSize preferredContentSize() const { return preferredContentSize_; }
    void setPreferredContentSize(const QSize& size) { preferredContentSize_ = size; }
    // The anchor of a popover presentation; null unless the style is popover.
    UIPopoverPresentationController* popoverPresentationController();
    // A sheet or popover that is modal in presentation is not dismissed by a tap on the dimmed
    // content around it (the default is false: such a tap dismisses it).
    bool isModalInPresentation() const { return modalInPresentation_; }
    void setModalInPresentation(bool modal) { modalInPresentation_ = modal; }

    // --- Appearance --------------------------------------------------------------------------
    UIUserInterfaceStyle overrideUserInterfaceStyle() const { return interfaceStyle_; }
    // light or dark gives this screen's view (and the views of the screens it contains) the
    // matching palette.
    void setOverrideUserInterfaceStyle(UIUserInterfaceStyle style);
    // The style this screen shows: its own override, else its container's or presenter's, else
    // the system's (UIApplication::systemUserInterfaceStyle()).
    UIUserInterfaceStyle effectiveUserInterfaceStyle() const;

    // Asks a navigation controller to hide its tab bar controller's bottom bar while this screen
    // is on its stack.
    bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
    void setHidesBottomBarWhenPushed(bool hides) { hidesBottomBarWhenPushed_ = hides; }

    // --- Keyboard ----------------------------------------------------------------------------
    // Goes back as this screen's Back or Cancel would (Escape, Alt+Left and the mouse's back
    // button ask for it); false when the screen has no such way. The default runs the
    // navigation item's back action; containers ask the screen they show.
    virtual bool accessibilityPerformEscape();
    // Where the keyboard focus goes when this screen is presented; null for its first control in
    // reading order.
    virtual QWidget* preferredFocusedView() { return nullptr; }

public Q_SLOTS:
    // Ends editing in the view: text inputs lose focus and the keyboard goes away.
    void dismissKeyboard();

protected:
    // Creates the root view. The default makes a plain view; storyboard scenes build theirs from
    // their .ui file here and call setView(). Must leave a view set.
    virtual void loadView();
    void setView(UIView* view);

    // The children whose appearance follows this screen's (a container shows only some of its
    // children: the top of a stack, the selected tab). Defaults to all children.
    virtual QList<UIViewController*> childViewControllersForAppearance() const;

    // Called when the effective interface style of this screen may have changed.
    void applyInterfaceStyle();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class UIPresentation;

    enum class AppearanceState { disappeared, appearing, appeared, disappearing };

    void dismissPresented(bool animated, std::function<void()> completion);

    QPointer<UIView> view_;
    bool loadingView_ = false;
    QString title_;
    UINavigationItem* navigationItem_ = nullptr;
    UITabBarItem* tabBarItem_ = nullptr;
    UIViewController* parent_ = nullptr;
    QList<UIViewController*> children_;
    QPointer<UIViewController> presented_;
    QPointer<UIViewController> presenting_;
    UIModalPresentationStyle presentationStyle_ = UIModalPresentationStyle::automatic;
    UIModalTransitionStyle transitionStyle_ = UIModalTransitionStyle::coverVertical;
    QSize preferredContentSize_;
    UIPopoverPresentationController* popover_ = nullptr;
    bool modalInPresentation_ = false;
    UIUserInterfaceStyle interfaceStyle_ = UIUserInterfaceStyle::unspecified;
    bool hidesBottomBarWhenPushed_ = false;
    AppearanceState appearance_ = AppearanceState::disappeared;
    bool appearanceAnimated_ = false;
};
