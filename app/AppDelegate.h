#pragma once

#include <QString>
#include <QUrl>
#include <memory>

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"

// The application's delegate: builds the window at launch and answers URLs.
class AppDelegate : public UIApplicationDelegate {
public:
    AppDelegate();
    ~AppDelegate() override;

    // The one window of the process, from launch on.
    UIWindow* window() const { return window_.get(); }
    void setWindow(std::unique_ptr<UIWindow> window) { window_ = std::move(window); }

    bool didFinishLaunching(UIApplication& application) override;
    // Every URL is answered true; nothing is opened or changed.
    bool openURL(UIApplication& application, const QUrl& url) override;

private:
    std::unique_ptr<UIWindow> window_;
};
