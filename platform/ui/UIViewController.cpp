/*
 * Carries a screen's lifecycle. The root view loads lazily on the first view() call, and an
 * appearance state machine sends will/did callbacks first to the controller and then to the
 * children chosen by childViewControllersForAppearance. Containment keeps parent_ and children_ in
 * step with the QObject parent. Presentation links (presented_, presenting_) are walked here, but
 * the showing and hiding is handed to UIPresentation. The interface style resolves by climbing
 * containers first and presenters second, and it is pushed down through children and presented
 * screens.
 */
#include "platform/ui/UIViewController.h"

#include <QEvent>

#include "platform/ui/AccessibilityTraits.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIPopoverPresentationController.h"
#include "platform/ui/UIPresentation.h"
#include "platform/ui/UITabBarItem.h"

UIViewController::UIViewController(QObject* parent) : QObject(parent) {}

UIViewController::~UIViewController() {
    // Unlink both ways, so neither the parent's list nor a child's parent_ keeps a pointer to this
    // object. QObject then deletes the children.
    if (parent_) parent_->children_.removeOne(this);
    for (UIViewController* child : std::as_const(children_)) child->parent_ = nullptr;
    children_.clear();
    // The view sits in the widget tree, not under this QObject, so it is deleted here. data() is
    // null if the view is already gone.
    delete view_.data();
}

UIView* UIViewController::view() {
    // The flag stops a view() call made during loadView from recursing; such a call gets the
    // current, possibly null, view.
    if (!view_ && !loadingView_) {
        loadingView_ = true;
        loadView();
        // An override that set no view still leaves a plain one.
        if (!view_) setView(new QWidget);
        loadingView_ = false;
        // The flag is cleared first, so viewDidLoad can call view() and get the loaded view.
        viewDidLoad();
    }
    return view_;
}

void UIViewController::loadView() {
    setView(new QWidget);
}

void UIViewController::setView(UIView* view) {
    if (view_ == view) return;
    // Only the current view is watched for resizes.
    if (view_) view_->removeEventFilter(this);
    view_ = view;
    if (!view) return;
    // The class name finds the view in tests and tools; it is no name for a person to hear.
    if (view->objectName().isEmpty()) view->setObjectName(QString::fromLatin1(metaObject()->className()));
    AccessibilityTraits::install();  // before the scene's frames are asked for their interfaces
    view->installEventFilter(this);
    // The new view needs the effective palette at once.
    applyInterfaceStyle();
}

bool UIViewController::eventFilter(QObject* watched, QEvent* event) {
    // The event is never consumed; the layout callback only observes it.
    if (watched == view_ && event->type() == QEvent::Resize) viewDidLayoutSubviews();
    return QObject::eventFilter(watched, event);
}

// --- Appearance ---------------------------------------------------------------------------------

void UIViewController::beginAppearanceTransition(bool isAppearing, bool animated) {
    if (isAppearing) {
        // Repeated calls are ignored. view() loads the view so viewWillAppear can use it.
        if (appearance_ == AppearanceState::appearing || appearance_ == AppearanceState::appeared) return;
        view();
        appearance_ = AppearanceState::appearing;
        // Kept for the did-callback, since endAppearanceTransition takes no flag.
        appearanceAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (appearance_ == AppearanceState::disappearing || appearance_ == AppearanceState::disappeared) return;
        appearance_ = AppearanceState::disappearing;
        appearanceAnimated_ = animated;
        viewWillDisappear(animated);
    }
    // The parent's will-callback runs before its children's.
    for (UIViewController* child : childViewControllersForAppearance()) {
        child->beginAppearanceTransition(isAppearing, animated);
    }
}

void UIViewController::endAppearanceTransition() {
    if (appearance_ == AppearanceState::appearing) {
        appearance_ = AppearanceState::appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == AppearanceState::disappearing) {
        appearance_ = AppearanceState::disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        // No transition is in progress, so neither this controller nor its children get a
        // callback.
        return;
    }
    for (UIViewController* child : childViewControllersForAppearance()) child->endAppearanceTransition();
}

bool UIViewController::isVisible() const {
    return appearance_ == AppearanceState::appearing || appearance_ == AppearanceState::appeared;
}

QList<UIViewController*> UIViewController::childViewControllersForAppearance() const {
    return children_;
}

// --- Title and items ----------------------------------------------------------------------------

void UIViewController::setTitle(const QString& title) {
    title_ = title;
    navigationItem().setTitle(title);
    tabBarItem().setTitle(title);
}

bool UIViewController::accessibilityPerformEscape() {
    if (!navigationItem_ || !navigationItem_->backAction()) return false;
    // A copy: going back may delete this screen and its item.
    const std::function<void()> back = navigationItem_->backAction();
    back();
    return true;
}

UINavigationItem& UIViewController::navigationItem() {
    // Created on first use with this as QObject parent, so it dies with the controller.
    if (!navigationItem_) navigationItem_ = new UINavigationItem(this);
    return *navigationItem_;
}

UITabBarItem& UIViewController::tabBarItem() {
    if (!tabBarItem_) tabBarItem_ = new UITabBarItem(this);
    return *tabBarItem_;
}

// --- Containment --------------------------------------------------------------------------------

void UIViewController::addChildViewController(UIViewController* child) {
    // Null, self and an existing child are no-ops.
    if (!child || child == this || child->parent_ == this) return;
    // A child has one container; it leaves the old one first.
    child->removeFromParentViewController();
    child->parent_ = this;
    children_.append(child);
    child->setParent(this);
    // A contained view now uses only its own override.
    child->applyInterfaceStyle();
}

void UIViewController::removeFromParentViewController() {
    if (!parent_) return;
    parent_->children_.removeOne(this);
    parent_ = nullptr;
}

// --- Presentation -------------------------------------------------------------------------------

void UIViewController::presentViewController(UIViewController* vc, bool animated, std::function<void()> completion) {
    UIViewController* presenter = this;
    while (presenter->presented_) presenter = presenter->presented_;
    UIPresentation::present(presenter, vc, animated, std::move(completion));
}

void UIViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion) {
    if (presented_) {
        dismissPresented(animated, std::move(completion));
        return;
    }
    // Climbs containers to the nearest controller that was presented and asks its presenter.
    for (UIViewController* vc = this; vc; vc = vc->parent_) {
        if (vc->presenting_) {
            vc->presenting_->dismissPresented(animated, std::move(completion));
            return;
        }
    }
    // Nothing to dismiss: completion still runs later, never inside the call.
    if (completion) UIPresentation::runLater(std::move(completion));
}

void UIViewController::dismissPresented(bool animated, std::function<void()> completion) {
    UIPresentation::dismiss(this, animated, std::move(completion));
}

void UIViewController::setModalPresentationStyle(UIModalPresentationStyle style) {
    presentationStyle_ = style;
}

UIPopoverPresentationController* UIViewController::popoverPresentationController() {
    // Other styles get null, and no popover controller is created for them.
    if (presentationStyle_ != UIModalPresentationStyle::popover) return nullptr;
    if (!popover_) popover_ = new UIPopoverPresentationController(this);
    return popover_;
}

// --- Interface style ----------------------------------------------------------------------------

void UIViewController::setOverrideUserInterfaceStyle(UIUserInterfaceStyle style) {
    interfaceStyle_ = style;
    applyInterfaceStyle();
}

UIUserInterfaceStyle UIViewController::effectiveUserInterfaceStyle() const {
    // Containers are preferred over presenters. Example: an unspecified child of a navigation
    // controller presented by a dark screen gets dark.
    for (const UIViewController* vc = this; vc; vc = vc->parent_ ? vc->parent_ : vc->presenting_.data()) {
        if (vc->interfaceStyle_ != UIUserInterfaceStyle::unspecified) return vc->interfaceStyle_;
    }
    // Nothing in the chain overrides, so the system style applies.
    return Appearance::systemStyle();
}

void UIViewController::applyInterfaceStyle() {
    // A contained view inherits its palette through the view tree; a root view (window root,
    // presented screen) takes the style it is shown in.
    if (view_) Appearance::applyStyle(view_, parent_ ? interfaceStyle_ : effectiveUserInterfaceStyle());
    for (UIViewController* child : std::as_const(children_)) child->applyInterfaceStyle();
    // A presented screen has no parent_, so it takes its style through presenting_ and is
    // refreshed here.
    if (presented_) presented_->applyInterfaceStyle();
}

void UIViewController::dismissKeyboard() {
    // Nothing happens before the view is loaded.
    if (view_) View::endEditing(view_);
}
