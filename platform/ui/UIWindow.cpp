#include "platform/ui/UIWindow.h"

#include <QScreen>

#include "platform/foundation/Bundle.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIViewController.h"

UIWindow::UIWindow(const QRectF& frame, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("UIWindow"));
    setAccessibleName(QStringLiteral("Window"));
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
