#include <QCursor>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "AppFixture.h"
#include "app/AppTabBar.h"
#include "documents/HomeVC.h"
#include "pagetools/SelectedFilesVC.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDocumentPickerViewController.h"
#include "platform/ui/UIScreen.h"
#include "support/TestMain.h"
#include "support/WindowGrab.h"
#include "support/WindowTaps.h"

namespace {

// The desktop this test runs on: Qt's offscreen platform with three screens side by side, a
// laptop's 1366 x 768, a 1280 x 720 one and a 1920 x 1080 one at scale 2 (960 x 540 points).
QJsonObject desktopScreens() {
    const auto screen = [](const char* name, int x, int width, int height, int dpi) {
        return QJsonObject{{"name", name},        {"x", x},           {"y", 0},
                           {"width", width},      {"height", height}, {"logicalDpi", dpi},
                           {"logicalBaseDpi", 96}};
    };
    return QJsonObject{{"screens", QJsonArray{screen("laptop", 0, 1366, 768, 96), screen("hd", 1366, 1280, 720, 96),
                                              screen("doubled", 2646, 1920, 1080, 192)}}};
}

QScreen* screenNamed(const QString& name) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == name) return screen;
    return nullptr;
}

// The rectangle of widget on the desktop, in points.
QRect onDesktop(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

void grabIfAsked(QWidget* window, const QString& name) {
    QCoreApplication::processEvents();  // the bars draw their shapes on the next turn
    WindowGrab::pictureOf(window, QStringLiteral("window-") + name);
}

}  // namespace

class WindowFitTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { View::setAnimationsEnabled(false); }

    // The window opens on the screen under the pointer, as large a phone as fits there with its
    // title bar, whole on that screen down to its tab bar and middle button.
    void opensAsTheLargestPhoneThatFitsTheScreen_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("1366 x 768") << "laptop" << QSize(375, 667) << 1.0;
        QTest::newRow("1280 x 720") << "hd" << QSize(375, 667) << 1.0;
        QTest::newRow("1920 x 1080 at scale 2") << "doubled" << QSize(320, 492) << 2.0;
    }
    void opensAsTheLargestPhoneThatFitsTheScreen() {
        QFETCH(QString, screen);
        QFETCH(QSize, size);
        QFETCH(qreal, scale);
        QScreen* desktop = screenNamed(screen);
        QVERIFY(desktop);
        QCursor::setPos(desktop->geometry().center());
        QCOMPARE(screenForNewWindow(), desktop);

        LaunchedApp app;
        UIWindow* window = app.window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->screen(), desktop);
        QCOMPARE(window->size(), size);
        QCOMPARE(UIScreen::mainScreen().bounds(), QRectF(QPointF(0, 0), QSizeF(size)));
        QCOMPARE(window->devicePixelRatio(), scale);
        const QRect area = desktop->availableGeometry();
        QVERIFY(area.contains(onDesktop(window).adjusted(0, -kTitleBarAllowance, 0, 0)));

        auto* tabBar = window->findChild<AppTabBar*>();
        QVERIFY(tabBar && tabBar->isVisible() && tabBar->middleButton()->isVisible());
        QVERIFY(area.contains(onDesktop(tabBar)));
        QVERIFY(area.contains(onDesktop(tabBar->middleButton())));
        QCOMPARE(onDesktop(tabBar).bottom(), onDesktop(window).bottom());
        grabIfAsked(window, screen);
    }

    // Desktop areas as the usual desktops leave them, a top bar taken off.
    void aPhoneSizeForEveryArea_data() {
        QTest::addColumn<QSizeF>("available");
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("1366 x 768 under a top bar") << QSizeF(1366, 736) << QSizeF(375, 667);
        QTest::newRow("1280 x 720 under a top bar") << QSizeF(1280, 688) << QSizeF(320, 568);
        QTest::newRow("1920 x 1080 at scale 2 under a top bar") << QSizeF(960, 508) << QSizeF(320, 460);
        QTest::newRow("1920 x 1080") << QSizeF(1920, 1048) << QSizeF(430, 932);
        QTest::newRow("1920 x 1200 at scale 1.25") << QSizeF(1536, 928) << QSizeF(393, 852);
        QTest::newRow("tall and narrow") << QSizeF(360, 1400) << QSizeF(320, 568);
    }
    void aPhoneSizeForEveryArea() {
        QFETCH(QSizeF, available);
        QFETCH(QSizeF, size);
        QCOMPARE(phoneSizeFitting(available), size);
    }

    // Resized, the screens follow: up to a readable width they take the whole window, beyond it
    // they keep that width in the middle; the tab bar and its middle button stay with them.
    void theScreensFollowAResizedWindow_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("content");
        QTest::newRow("narrowest") << QSize(320, 400) << QRect(0, 0, 320, 400);
        QTest::newRow("wider") << QSize(540, 700) << QRect(0, 0, 540, 700);
        QTest::newRow("wide") << QSize(1200, 700) << QRect(300, 0, 600, 700);
    }
    void theScreensFollowAResizedWindow() {
        QFETCH(QSize, size);
        QFETCH(QRect, content);
        QCursor::setPos(screenNamed("laptop")->geometry().center());
        LaunchedApp app;
        UIWindow* window = app.window();
        window->resize(size);
        QCOMPARE(window->size(), size);
        QCOMPARE(window->contentRect(), content);
        QCOMPARE(UIScreen::mainScreen().bounds(), QRectF(QPointF(0, 0), QSizeF(content.size())));
        auto* tabBar = window->findChild<AppTabBar*>();
        QTRY_COMPARE(QRect(tabBar->mapTo(window, QPoint(0, 0)), tabBar->size()).left(), content.left());
        QCOMPARE(tabBar->width(), content.width());
        const QRect button(tabBar->middleButton()->mapTo(window, QPoint(0, 0)), tabBar->middleButton()->size());
        QCOMPARE(button.center().x(), content.center().x());
        QVERIFY(window->rect().contains(button));
        grabIfAsked(window, QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
    }

    // On a wide window what is presented takes the screens' column too: a full-screen tool and a
    // sheet over it, tapped open as a person would.
    void presentedScreensKeepToTheColumnOfAWideWindow() {
        QCursor::setPos(screenNamed("laptop")->geometry().center());
        LaunchedApp app;
        UIWindow* window = app.window();
        window->resize(1200, 700);
        const QRect column = window->contentRect();
        const auto inWindow = [window](QWidget* widget) {
            return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
        };
        auto* home = window->findChild<HomeVC*>();
        QVERIFY(home && home->isVisible());
        WindowTaps::tapCentreOf(home->mergrPDFbtn);
        auto* merge = qobject_cast<SelectedFilesVC*>(home->presentedViewController());
        QVERIFY(merge);
        QTRY_COMPARE(inWindow(merge->view()), column);
        WindowTaps::tapCentreOf(merge->selectPDFBtn);
        auto* picker = qobject_cast<UIDocumentPickerViewController*>(merge->presentedViewController());
        QVERIFY(picker);
        QTRY_VERIFY(column.contains(inWindow(picker->view()).adjusted(0, 0, 0, -20)));
        grabIfAsked(window, QStringLiteral("wide-picker"));
    }
};

int main(int argc, char** argv) {
    TestSupport::isolateUserFolders();
    QTemporaryDir platform;
    QFile config(platform.filePath(QStringLiteral("screens.json")));
    if (!config.open(QIODevice::WriteOnly)) return 1;
    config.write(QJsonDocument(desktopScreens()).toJson());
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
    QApplication app(argc, argv);
    WindowFitTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_window_fit.moc"
