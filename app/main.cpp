#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/AppDelegate.h"
#include "app/PreviewMeasurement.h"
#include "app/Storyboards.h"
#include "documents/HomeVC.h"
#include "platform/foundation/CoreDumps.h"
#include "platform/foundation/Dispatch.h"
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

// Prints one measurement line, in milliseconds since main() began.
void printMark(const char* what, const QElapsedTimer& sinceStart) {
    std::printf("%s %lld\n", what, static_cast<long long>(sinceStart.elapsed()));
    std::fflush(stdout);
}

// Hidden option for measuring a launch: --measure-launch prints "first-frame <ms>" when the
// window first draws and "listed <ms>" when the home list has read every row (page counts and
// thumbnails), followed by "rows <n>", the rows showing a page count; then quits.
class LaunchMeasurement : public QObject {
public:
    LaunchMeasurement(AppDelegate& delegate, const QElapsedTimer& sinceStart)
        : delegate_(delegate), sinceStart_(sinceStart) {
        // Posted before the launch, so it runs before anything the launch queues.
        DispatchQueue::main().async([this] { watch(); });
    }

protected:
    // The first widget of the window that paints starts the first frame; the frame is drawn
    // once that round of painting is over.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painting_) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->window() == delegate_.window()) {
                painting_ = true;
                QTimer::singleShot(0, this, [this] {
                    framed_ = true;
                    printMark("first-frame", sinceStart_);
                    quitWhenDone();
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void watch() {
        qApp->installEventFilter(this);
        if (auto* home = delegate_.window()->rootViewController()->findChild<HomeVC*>()) {
            connect(home, &HomeVC::listingFinished, this, [this, home] {
                listed_ = true;
                printMark("listed", sinceStart_);
                const auto counted = std::count_if(home->viewModels.cbegin(), home->viewModels.cend(),
                                                   [](const auto& file) { return !file->pagesCount.isEmpty(); });
                std::printf("rows %lld\n", static_cast<long long>(counted));
                quitWhenDone();
            });
        } else {
            listed_ = true;
        }
    }
    void quitWhenDone() {
        if (framed_ && listed_) QApplication::quit();
    }

    AppDelegate& delegate_;
    const QElapsedTimer& sinceStart_;
    bool painting_ = false;
    bool framed_ = false;
    bool listed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    switchCoreDumpsOff();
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
    std::unique_ptr<LaunchMeasurement> measurement;
    if (arguments.contains(QStringLiteral("--measure-launch")))
        measurement = std::make_unique<LaunchMeasurement>(delegate, sinceStart);
    std::unique_ptr<PreviewMeasurement> previewMeasurement;
    const qsizetype preview = arguments.indexOf(QStringLiteral("--measure-preview"));
    if (preview >= 0 && preview + 3 < arguments.size()) {
        previewMeasurement = std::make_unique<PreviewMeasurement>(
            delegate, arguments.at(preview + 1), arguments.at(preview + 2).toInt(), arguments.at(preview + 3).toInt());
    }
    return UIApplicationMain(delegate);
}
