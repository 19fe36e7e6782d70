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
//
// The keyboard: Tab and Shift+Tab follow reading order (KeyboardFocus; a text editor keeps Tab,
// Ctrl+Tab leaves it); Escape, Alt+Left, the Back key and the mouse's back button go back: the
// top-most presented screen's way back (an alert's cancel), else the root screen's (closing the
// side menu, popping a pushed screen). Nothing goes back while a progress overlay is up. Screen
// readers find a window named after its accessibleName (the application's name; the title when
// none is set).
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

    // Goes back one step as Escape does; false when there was nothing to go back from.
    bool goBack();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr QSize kMinimumSize{320, 400};
    void placeOnOpeningScreen();

    QPointer<UIViewController> root_;
};
