#include "platform/ui/UIWindow.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QWindow>

#include "platform/foundation/Bundle.h"
#include "platform/ui/AccessibilityTraits.h"
#include "platform/ui/AccessibleFactory.h"
#include "platform/ui/ButtonKeys.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/ItemScrollArea.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/ProgressOverlayView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIPresentation.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIViewController.h"

namespace {

// A frame to screen readers, named after the application.
class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return widget()->accessibleName().isEmpty() ? widget()->windowTitle() : widget()->accessibleName();
        }
        return QAccessibleWidget::text(t);
    }
};

bool isBackKey(const QKeyEvent* key) {
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) || key->key() == Qt::Key_Back ||
           (key->key() == Qt::Key_Left && modifiers == Qt::AltModifier);
}

// In a grid whose current item can move, Alt+Left moves it rather than going back.
bool movesCurrentItem(const QKeyEvent* key, QWidget* focus) {
    auto* area = qobject_cast<ItemScrollArea*>(focus);
    return area && key->key() == Qt::Key_Left && area->itemsFormLines() && area->canMoveItem(area->currentItem());
}

// Tab moves the focus unless a text editor takes it as text; Ctrl+Tab always does.
bool movesFocus(const QKeyEvent* key, QWidget* focus) {
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (!tab || (key->modifiers() & (Qt::AltModifier | Qt::MetaModifier))) return false;
    if (key->modifiers() & Qt::ControlModifier) return true;
    if (auto* editor = qobject_cast<QTextEdit*>(focus)) return editor->isReadOnly() || editor->tabChangesFocus();
    if (auto* editor = qobject_cast<QPlainTextEdit*>(focus)) return editor->isReadOnly() || editor->tabChangesFocus();
    return true;
}

bool isInMenu(const QWidget* focus) {
    for (const QWidget* w = focus; w; w = w->parentWidget()) {
        if (qobject_cast<const QMenu*>(w)) return true;
    }
    return false;
}

bool isBusy(const QWidget* window) {
    const QList<ProgressOverlayView*> overlays = window->findChildren<ProgressOverlayView*>();
    return std::any_of(overlays.cbegin(), overlays.cend(),
                       [](const ProgressOverlayView* overlay) { return overlay->isVisible() && !overlay->isHiding(); });
}

}  // namespace

UIWindow::UIWindow(const QRectF& frame, QWidget* parent) : QWidget(parent) {
    installAccessibleInterface<UIWindow, WindowAccessible>();
    AccessibilityTraits::install();
    FocusRing::install();
    setObjectName(QStringLiteral("UIWindow"));
    const QString name = Bundle::main().objectForInfoDictionaryKey(QStringLiteral("CFBundleDisplayName")).toString();
    setWindowTitle(name.isEmpty() ? Bundle::appName() : name);
    setMinimumSize(kMinimumSize);
    resize(frame.size().toSize().expandedTo(kMinimumSize));
    if (!parent) placeOnOpeningScreen();
}

void UIWindow::placeOnOpeningScreen() {
    QScreen* screen = screenForNewWindow();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // The title bar above the content is not known before the window is shown; the content is
    // centred below the room kept for it.
    QRect placed(QPoint(0, 0), size());
    placed.moveCenter(area.center() + QPoint(0, kTitleBarAllowance / 2));
    placed.moveTop(std::max(placed.top(), area.top() + kTitleBarAllowance));
    placed.moveLeft(std::max(placed.left(), area.left()));
    setGeometry(placed);
}

UIWindow::~UIWindow() {
    delete root_.data();
}

void UIWindow::setRootViewController(UIViewController* root) {
    if (root_ == root) return;
    if (root_) {
        if (isVisible()) {
            root_->beginAppearanceTransition(false, false);
            root_->endAppearanceTransition();
        }
        delete root_.data();
    }
    root_ = root;
    if (!root) return;
    root->setParent(this);
    UIView* view = root->view();
    view->setParent(this);
    view->setGeometry(contentRect());
    view->show();
    view->lower();
    if (isVisible()) {
        root->beginAppearanceTransition(true, false);
        root->endAppearanceTransition();
    }
}

void UIWindow::makeKeyAndVisible() {
    UIApplication::shared().setKeyWindow(this);
    if (isVisible()) return;
    if (root_) root_->beginAppearanceTransition(true, false);
    show();
    raise();
    // The focus starts on the first control in reading order (no ring until the keyboard moves).
    if (!focusWidget()) KeyboardFocus::focusFirst(this, nullptr, Qt::ActiveWindowFocusReason);
    activateWindow();
    if (root_) root_->endAppearanceTransition();
}

bool UIWindow::isKeyWindow() const {
    return UIApplication::shared().keyWindow() == this;
}

QRect UIWindow::contentRect() const {
    const int width = std::min(this->width(), kReadableWidth);
    return QRect((this->width() - width) / 2, 0, width, height());
}

void UIWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // On the desktop the key window is the phone's screen: UIScreen's bounds follow it.
    if (root_ && root_->isViewLoaded()) root_->view()->setGeometry(contentRect());
}

bool UIWindow::goBack() {
    if (isBusy(this)) return false;
    if (UIViewController* presented = UIPresentation::topmostPresentedIn(this)) {
        return UIPresentation::goBackFrom(presented);
    }
    return root_ && root_->accessibilityPerformEscape();
}

bool UIWindow::event(QEvent* event) {
    // Going back and moving the focus are the window's before any control's, so no control keeps them.
    if (event->type() == QEvent::Show && windowHandle()) windowHandle()->installEventFilter(this);
    return QWidget::event(event);
}

bool UIWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != windowHandle()) return QWidget::eventFilter(watched, event);
    // A menu open in the window works the keys itself (Escape closes it, not the screen).
    if (isInMenu(focusWidget())) return false;
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A held key goes back once.
        if (isBackKey(key) && !movesCurrentItem(key, focusWidget())) return key->isAutoRepeat() || goBack();
        if (movesFocus(key, focusWidget())) {
            // A progress overlay keeps the focus away from the controls underneath.
            if (!qobject_cast<ProgressOverlayView*>(focusWidget())) {
                KeyboardFocus::moveFocus(this, key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            }
            return true;
        }
        // Enter presses whatever button has the focus, as Space does: toolbar and bar buttons too.
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget())) return pressOnEnter(button, key);
    } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::BackButton) return goBack();
    }
    return false;
}
