/*
 * Tests Toast and ProgressOverlay on a phone-sized window. A toast is a QLabel named "toast" that
 * appears under the window of the view it is shown from. Toast::visibleTexts lists the texts
 * currently on screen across all windows. The overlay is a widget named "progressOverlay", shown
 * on and hidden from a view by static calls. It covers the view, takes focus and counts shows
 * against hides.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Toast.h"
#include "support/TestMain.h"

namespace {
// A phone-sized window with a button and a text field.
struct Screen {
    QWidget window;
    QPushButton* button;
    QLineEdit* field;
    Screen() {
        window.resize(390, 844);
        auto* layout = new QVBoxLayout(&window);
        button = new QPushButton(QStringLiteral("Merge"), &window);
        field = new QLineEdit(&window);
        layout->addWidget(button);
        layout->addWidget(field);
        window.show();
    }
};
}  // namespace

class ToastAndProgressTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void toastShowsAtOnceAtTheBottomAndGoesAfterItsDuration() {
        Screen screen;
        // The third argument is the toast's duration, and a short one lets the QTRY waits below
        // see it go.
        Toast::show(screen.button, QStringLiteral("File already selected"), 0.3);
        QCOMPARE(Toast::visibleTexts(), QStringList{QStringLiteral("File already selected")});

        auto* toast = screen.window.findChild<QLabel*>(QStringLiteral("toast"));
        QVERIFY(toast);
        QVERIFY(toast->isVisible());
        // Its centre lies in the lower half, and the whole label stays inside the window.
        QVERIFY(toast->geometry().center().y() > screen.window.height() / 2);
        QVERIFY(screen.window.rect().contains(toast->geometry()));
        QCOMPARE(toast->accessibleName(), QStringLiteral("File already selected"));

        QTRY_VERIFY(Toast::visibleTexts().isEmpty());
        // The label is removed as well as dropped from visibleTexts.
        QTRY_VERIFY(!screen.window.findChild<QLabel*>(QStringLiteral("toast")));
    }

    void newerToastReplacesTheOneInTheSameWindowOnly() {
        Screen first;
        Screen second;
        Toast::show(first.button, QStringLiteral("one"));
        Toast::show(second.field, QStringLiteral("elsewhere"));
        Toast::show(first.field, QStringLiteral("two"));
        // Each window keeps one toast: "two" replaced "one" in the first window, while "elsewhere"
        // in the second window stays.
        QCOMPARE(Toast::visibleTexts(), (QStringList{QStringLiteral("elsewhere"), QStringLiteral("two")}));
    }

    void toastWithoutAViewIsIgnored() {
        // A null view shows nothing.
        Toast::show(nullptr, QStringLiteral("nobody"));
        QVERIFY(!Toast::visibleTexts().contains(QStringLiteral("nobody")));
    }

    void longToastWrapsInsideTheWindow() {
        Screen screen;
        Toast::show(screen.window.layout()->parentWidget(),
                    QString(400, QLatin1Char('x')).replace(10, 1, QLatin1Char(' ')));
        auto* toast = screen.window.findChild<QLabel*>(QStringLiteral("toast"));
        QVERIFY(screen.window.rect().contains(toast->geometry()));
        screen.window.resize(320, 600);
        QVERIFY(screen.window.rect().contains(toast->geometry()));
    }

    void overlayCoversTheViewAndBlocksInput() {
        Screen screen;
        QSignalSpy clicks(screen.button, &QPushButton::clicked);
        screen.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen.window));
        screen.field->setFocus();
        ProgressOverlay::showHUDAddedTo(&screen.window, true);
        QVERIFY(ProgressOverlay::isShownOn(&screen.window));

        // childAt at the button's centre returns the overlay, so the click lands on the overlay
        // and the button sees nothing.
        QTest::mouseClick(screen.window.childAt(screen.button->geometry().center()), Qt::LeftButton);
        QCOMPARE(clicks.size(), 0);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("progressOverlay"));

        screen.window.resize(500, 900);
        // After a resize, the overlay still reaches the bottom-left corner.
        QCOMPARE(screen.window.childAt(10, 890)->objectName(), QStringLiteral("progressOverlay"));

        // Hiding reports success and isShownOn turns false at once, but with animation the widget
        // goes only later, hence the QTRY wait. Focus then returns to the field that held it
        // before the show.
        QVERIFY(ProgressOverlay::hideHUDForView(&screen.window, true));
        QVERIFY(!ProgressOverlay::isShownOn(&screen.window));
        QTRY_VERIFY(!screen.window.findChild<QWidget*>(QStringLiteral("progressOverlay")));
        QCOMPARE(QApplication::focusWidget(), screen.field);
        QTest::mouseClick(screen.button, Qt::LeftButton);
        QCOMPARE(clicks.size(), 1);
    }

    void hidingWhenNoneIsShownDoesNothing() {
        Screen screen;
        // Hiding returns false when nothing is shown, including for a null view.
        QVERIFY(!ProgressOverlay::hideHUDForView(&screen.window, true));
        QVERIFY(!ProgressOverlay::hideHUDForView(nullptr, false));
        ProgressOverlay::showHUDAddedTo(&screen.window, false);
        QVERIFY(ProgressOverlay::hideHUDForView(&screen.window, false));
        QVERIFY(!ProgressOverlay::hideHUDForView(&screen.window, false));
    }

    void eachShowNeedsItsOwnHide() {
        Screen screen;
        ProgressOverlay::showHUDAddedTo(&screen.window, false);
        ProgressOverlay::showHUDAddedTo(&screen.window, false);
        // Two shows need two hides: after the first hide the overlay is still shown.
        QVERIFY(ProgressOverlay::hideHUDForView(&screen.window, false));
        QVERIFY(ProgressOverlay::isShownOn(&screen.window));
        QVERIFY(ProgressOverlay::hideHUDForView(&screen.window, false));
        QVERIFY(!ProgressOverlay::isShownOn(&screen.window));
    }

    void spinnerAnimates() {
        Screen screen;
        ProgressOverlay::showHUDAddedTo(&screen.window, false);
        auto* overlay = screen.window.findChild<QWidget*>(QStringLiteral("progressOverlay"));
        const QImage before = overlay->grab().toImage();
        // The spinner is checked only by its pixels changing between grabs over time.
        QTRY_VERIFY(overlay->grab().toImage() != before);
    }
};

TAVRICK_TEST_MAIN(ToastAndProgressTest)
#include "test_toast_and_progress.moc"
