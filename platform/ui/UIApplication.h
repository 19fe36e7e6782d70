#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QUrl>
#include <functional>

#include "platform/ui/UIViewController.h"

class UIWindow;
class UIApplication;

// The application's answers to the platform: launch and URLs handed to it.
class UIApplicationDelegate {
public:
    virtual ~UIApplicationDelegate() = default;
    // Called once the application object exists, before the event loop runs.
    virtual bool didFinishLaunching(UIApplication& application) = 0;
    // A URL handed to the application; true when it was handled.
    virtual bool openURL(UIApplication& application, const QUrl& url) {
        Q_UNUSED(application);
        Q_UNUSED(url);
        return false;
    }
};

// The one application object: its delegate, its windows, opening URLs elsewhere.
class UIApplication {
public:
    static UIApplication& shared();

    UIApplicationDelegate* delegate() const { return delegate_; }
    void setDelegate(UIApplicationDelegate* delegate) { delegate_ = delegate; }

    // The window made key last that still exists, or null.
    UIWindow* keyWindow() const;
    void setKeyWindow(UIWindow* window);

    // Hands url to the desktop (browser, mail client, file manager). completion gets whether a
    // handler took it.
    void openURL(const QUrl& url, std::function<void(bool)> completion = {});
    // Whether some handler on this system takes urls of url's kind.
    bool canOpenURL(const QUrl& url) const;

    // The style of the system around the app (light unless changed, e.g. by a test).
    UIUserInterfaceStyle systemUserInterfaceStyle() const { return systemStyle_; }
    void setSystemUserInterfaceStyle(UIUserInterfaceStyle style) { systemStyle_ = style; }

    // For tests: replaces how URLs are handed to the desktop. The function answers whether the
    // URL was taken.
    void setURLOpener(std::function<bool(const QUrl&)> opener) { opener_ = std::move(opener); }

private:
    UIApplication() = default;
    UIApplicationDelegate* delegate_ = nullptr;
    QPointer<UIWindow> keyWindow_;
    UIUserInterfaceStyle systemStyle_ = UIUserInterfaceStyle::light;
    std::function<bool(const QUrl&)> opener_;
};

// Runs the application: sets up the look of the platform, removes document-picker copies left by
// earlier runs, calls the delegate's didFinishLaunching, then the event loop. Needs a QApplication to exist. Returns the exit status.
int UIApplicationMain(UIApplicationDelegate& delegate);
