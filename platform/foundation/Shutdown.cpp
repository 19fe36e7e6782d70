/*
 * Collects shutdown steps under a mutex. The first add registers run as a Qt post routine through
 * call_once. run takes every pending step, orders the steps by stage and runs them.
 */
#include "platform/foundation/Shutdown.h"

#include <QCoreApplication>
#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace {

struct Step {
    Shutdown::Stage stage;
    std::function<bool()> run;
};

std::mutex stepsMutex;
std::vector<Step>& steps() {
    static std::vector<Step> added;
    return added;
}

void runWhenTheApplicationGoes() {
    Shutdown::run();
}

}  // namespace

namespace Shutdown {

void add(Stage stage, std::function<bool()> step) {
    static std::once_flag postRoutine;
    std::call_once(postRoutine, [] { qAddPostRoutine(runWhenTheApplicationGoes); });
    std::lock_guard lock(stepsMutex);
    steps().push_back({stage, std::move(step)});
}

bool run() {
    std::vector<Step> due;
    {
        std::lock_guard lock(stepsMutex);
        // The steps are swapped out under the lock and run outside it, so a step may call add
        // without deadlocking; a step added that way runs only on a later run.
        due.swap(steps());
    }
    // The stable sort keeps the order in which steps were added within one stage.
    std::stable_sort(due.begin(), due.end(), [](const Step& a, const Step& b) { return a.stage < b.stage; });
    bool ended = true;
    // step.run() is evaluated first, so every step runs even after an earlier one answered false.
    for (const Step& step : due) ended = step.run() && ended;
    return ended;
}

}  // namespace Shutdown
