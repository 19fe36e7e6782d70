#pragma once

#include <QPointer>
#include <QRectF>
#include <QWidget>

class UIViewController;

// A top-level window showing one root screen, whose view fills it at every size.
class UIWindow : public QWidget {
    Q_OBJECT

public:
    explicit UIWindow(const QRectF& frame, QWidget* parent = nullptr);
    ~UIWindow() override;

    UIViewController* rootViewController() const { return root_; }
    // The window takes ownership of root (its QObject parent); a previous root is deleted.
    void setRootViewController(UIViewController* root);

    // Shows the window and makes it the application's key window; the root screen appears.
    void makeKeyAndVisible();
    bool isKeyWindow() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<UIViewController> root_;
};
