#pragma once

#include <QPointer>
#include <utility>

#include "platform/foundation/Dispatch.h"
#include "platform/ui/ProgressOverlay.h"

// What becomes of the result of work behind the overlay when the screen that started it is gone
// by the time the result is back.
enum class WhenScreenIsGone {
    dropResult,  // done is not called
    callDone,    // done is called with a null screen (for effects beyond the screen)
};

// Heavy work behind the progress overlay: shows the overlay over screen's view (a screen with a
// view(), such as a UIViewController), runs work() on the global queue and, back on the main
// queue, hides the overlay and calls done(screen, result). work runs on a worker thread: it may
// use only what it captured by value, never the screen. The screen is held through a QPointer
// and read only on the main queue; when it is gone by then, whenGone decides whether done still
// runs. Call on the main thread.
template <typename Screen, typename Work, typename Done>
void runBehindProgressOverlay(Screen* screen, Work work, Done done,
                              WhenScreenIsGone whenGone = WhenScreenIsGone::dropResult) {
    ProgressOverlay::showHUDAddedTo(screen->view(), true);
    QPointer<Screen> held(screen);
    DispatchQueue::global().async([held, work = std::move(work), done = std::move(done), whenGone]() mutable {
        auto result = work();
        DispatchQueue::main().async([held, done = std::move(done), result = std::move(result), whenGone]() mutable {
            if (held) ProgressOverlay::hideHUDForView(held->view(), true);
            if (held || whenGone == WhenScreenIsGone::callDone) done(held.data(), std::move(result));
        });
    });
}
