#include "platform/ui/UIApplication.h"

#include <unistd.h>
#include <QApplication>
#include <QDesktopServices>
#include <cstdio>

#include "platform/foundation/AtomicFileWriter.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/Shutdown.h"
#include "platform/foundation/TerminationSignals.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/UIDocumentPickerViewController.h"
#include "platform/ui/UIWindow.h"

UIApplication& UIApplication::shared() {
    static UIApplication application;
    return application;
}

UIWindow* UIApplication::keyWindow() const {
    return keyWindow_;
}

void UIApplication::setKeyWindow(UIWindow* window) {
    keyWindow_ = window;
}

void UIApplication::openURL(const QUrl& url, std::function<void(bool)> completion) {
    const bool taken = url.isValid() && (opener_ ? opener_(url) : QDesktopServices::openUrl(url));
    if (completion) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [completion = std::move(completion), taken] { completion(taken); },
            Qt::QueuedConnection);
    }
}

bool UIApplication::canOpenURL(const QUrl& url) const {
    if (!url.isValid() || url.scheme().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("file") ||
        scheme == QLatin1String("mailto")) {
        return true;
    }
    const QStringList own =
        Bundle::main().objectForInfoDictionaryKey(QStringLiteral("CFBundleURLSchemes")).toStringList();
    return own.contains(url.scheme(), Qt::CaseInsensitive);
}

int UIApplicationMain(UIApplicationDelegate& delegate) {
    UIApplication& application = UIApplication::shared();
    application.setDelegate(&delegate);
    Appearance::installApplicationLook();
    UIDocumentPickerViewController::removeStaleCopies();
    // Files a killed run was writing (in the documents' folders and their notes folders): no
    // writer holds them any more.
    const QString documents = FileManager::defaultManager().documentDirectoryURL().toLocalFile();
    DispatchQueue::global().async([documents] { removeAbandonedWrites(documents, std::chrono::seconds(2)); });
    quitOnTerminationSignals([] {
        QApplication::closeAllWindows();
        QApplication::quit();
    });
    delegate.didFinishLaunching(application);
    const int status = QApplication::exec();
    // Drawing and helpers end in order while the application object is still there; work that
    // could not be stopped in time (a page inside the renderer) ends with the process, at once.
    if (!Shutdown::run()) {
        std::fflush(nullptr);
        ::_exit(status);
    }
    return status;
}
