/*
 * Tests runBehindProgressOverlay, which runs work off the main thread while a progress overlay
 * covers the screen and passes the result to done on the main thread, after the overlay is
 * removed. A second test deletes the screen before the work ends and checks the WhenScreenIsGone
 * choice: drop the result, or call done with a null screen. A semaphore blocks the work so that
 * each test decides when it finishes.
 */
#include <QSemaphore>
#include <QThreadPool>
#include <atomic>
#include <optional>

#include "platform/foundation/Dispatch.h"
#include "platform/ui/BehindProgressOverlay.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIViewController.h"
#include "support/TestMain.h"

namespace {

// Runs what the global and the main queue hold until both are empty.
void drainQueues() {
    // Several rounds because finished work posts to the main queue, and handling those posts may
    // queue more work.
    for (int round = 0; round < 5; ++round) {
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

}  // namespace

class BehindProgressOverlayTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { View::setAnimationsEnabled(false); }

    // The overlay stays over the screen while the work runs off the main thread, and is gone
    // when the result reaches done on the main thread.
    void overlayCoversTheScreenUntilTheResultIsBack() {
        UIViewController screen;
        screen.view()->resize(390, 844);
        QSemaphore workMayEnd;
        // Starts true so that work which never runs makes the !workedOnMainThread check fail.
        std::atomic<bool> workedOnMainThread{true};
        std::optional<int> result;
        // Starts true for the same reason: only a done call that finds no overlay sets it to
        // false.
        bool overlayAtDone = true;
        bool doneOnMainThread = false;
        runBehindProgressOverlay(
            &screen,
            [&] {
                workedOnMainThread = DispatchQueue::isMainThread();
                workMayEnd.acquire();
                return 42;
            },
            [&](UIViewController* self, int value) {
                overlayAtDone = ProgressOverlay::isShownOn(self->view());
                doneOnMainThread = DispatchQueue::isMainThread();
                result = value;
            });
        QVERIFY(ProgressOverlay::isShownOn(screen.view()));
        // Handling events while the work is still blocked must not remove the overlay.
        QCoreApplication::processEvents();
        QVERIFY(ProgressOverlay::isShownOn(screen.view()));
        QVERIFY(!result);

        workMayEnd.release();
        QTRY_COMPARE(result, std::optional<int>(42));
        QVERIFY(!workedOnMainThread);
        QVERIFY(doneOnMainThread);
        QVERIFY(!overlayAtDone);
    }

    void aScreenGoneBeforeTheResultIsAskedWhatToDo_data() {
        QTest::addColumn<WhenScreenIsGone>("whenGone");
        QTest::addColumn<int>("doneCalls");
        QTest::newRow("dropped") << WhenScreenIsGone::dropResult << 0;
        QTest::newRow("done with no screen") << WhenScreenIsGone::callDone << 1;
    }
    void aScreenGoneBeforeTheResultIsAskedWhatToDo() {
        QFETCH(WhenScreenIsGone, whenGone);
        QFETCH(int, doneCalls);
        auto* screen = new UIViewController;
        // Creates the view so the overlay has something to cover before the screen is deleted.
        screen->view();
        QSemaphore workMayEnd;
        int calls = 0;
        bool screenWasNull = false;
        runBehindProgressOverlay(
            screen,
            [&] {
                workMayEnd.acquire();
                return true;
            },
            [&](UIViewController* self, bool) {
                ++calls;
                screenWasNull = self == nullptr;
            },
            whenGone);
        // Deleted while the work is still blocked on the semaphore, so the screen is gone before
        // the result arrives.
        delete screen;
        workMayEnd.release();
        drainQueues();
        QCOMPARE(calls, doneCalls);
        QCOMPARE(screenWasNull, doneCalls > 0);
    }
};

TAVRICK_TEST_MAIN(BehindProgressOverlayTest)
#include "test_behind_progress_overlay.moc"
