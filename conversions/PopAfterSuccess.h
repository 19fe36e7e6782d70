#pragma once

#include <QPointer>
#include <functional>

#include "platform/foundation/Dispatch.h"
#include "platform/ui/UINavigationController.h"

// The end of a tool screen's successful run: on the next turn of the main queue the screen is
// popped from its navigation controller, animated, and the screen's onSuccess (as it is then)
// runs once the pop's transition is over. Nothing happens when the screen is gone by then;
// without a navigation controller nothing is popped and onSuccess does not run.
template <typename Screen>
void popAfterSuccess(Screen* screen) {
    QPointer<Screen> weakScreen(screen);
    DispatchQueue::main().async([weakScreen] {
        if (!weakScreen) return;
        UINavigationController* navigation = weakScreen->navigationController();
        if (!navigation) return;
        std::function<void()> onSuccess = weakScreen->onSuccess;
        navigation->popViewControllerAnimated(true, [onSuccess] {
            if (onSuccess) onSuccess();
        });
    });
}
