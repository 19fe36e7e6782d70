#pragma once

#include <QPointer>
#include <QRectF>
#include <QWidget>

class UIViewController;

// A top-level window showing one root screen. The window opens centred on the desktop screen a
// new window opens on (screenForNewWindow) at the size of its frame (the frame's origin is the
// phone screen's and is not a desktop position) and can be resized down to the smallest phone's
// width. The root view fills the window up to a readable width; a wider window keeps the screens
// at that width, centred, as adaptive desktop apps keep their content.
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

    // Where the root view lies: the whole height, and the width up to kReadableWidth, centred.
    QRect contentRect() const;
    static constexpr int kReadableWidth = 600;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr QSize kMinimumSize{320, 400};
    void placeOnOpeningScreen();

    QPointer<UIViewController> root_;
};
