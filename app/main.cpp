#include <QApplication>
#include <QTimer>

#include "app/AppDelegate.h"
#include "app/Storyboards.h"
#include "platform/ui/SideMenuController.h"

namespace {

// Hidden option for looking at the app without a display: --screenshot <png> [--menu] saves a
// picture of the window shortly after launch (with the side menu open) and quits.
void scheduleScreenshot(AppDelegate& delegate, const QString& path, bool withMenu) {
    QTimer::singleShot(300, [&delegate, withMenu] {
        auto* container = qobject_cast<SideMenuController*>(delegate.window()->rootViewController());
        if (withMenu && container) container->showLeftMenu(false);
    });
    QTimer::singleShot(900, [&delegate, path] {
        delegate.window()->grab().save(path);
        QApplication::quit();
    });
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrick"));
    QApplication::setOrganizationName(QStringLiteral("Tavrick"));
    registerStoryboards();
    AppDelegate delegate;

    const QStringList arguments = QApplication::arguments();
    const qsizetype shot = arguments.indexOf(QStringLiteral("--screenshot"));
    if (shot >= 0 && shot + 1 < arguments.size()) {
        scheduleScreenshot(delegate, arguments.at(shot + 1), arguments.contains(QStringLiteral("--menu")));
    }
    return UIApplicationMain(delegate);
}
