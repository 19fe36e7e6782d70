#include "platform/ui/UIWindow.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIViewController.h"

UIWindow::UIWindow(const QRectF& frame, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("UIWindow"));
    setAccessibleName(QStringLiteral("Window"));
    const QString name = Bundle::main().objectForInfoDictionaryKey(QStringLiteral("CFBundleDisplayName")).toString();
    setWindowTitle(name.isEmpty() ? Bundle::appName() : name);
    setGeometry(frame.toAlignedRect());
    setMinimumSize(320, 480);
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
    view->setGeometry(rect());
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

void UIWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // On the desktop the key window is the phone's screen: when the user resizes it, the screen
    // follows.
    if (isKeyWindow()) UIScreen::mainScreen().setBounds(QRectF(QPointF(0, 0), QSizeF(size())));
    if (root_ && root_->isViewLoaded()) root_->view()->setGeometry(rect());
}
