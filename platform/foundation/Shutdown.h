#pragma once

#include <functional>

// What must end before the application object goes, in a fixed order: whatever draws pages
// first (its threads hold the renderer's lock and read documents), then the helper processes
// (threads still waiting for one get no answer instead of a new helper). Each piece adds its
// step once, when it first starts such work; the steps run once, on the main thread, when the
// event loop has returned (UIApplicationMain) or else when the application object is destroyed.
//
// A step is bounded: it gives its work a short deadline, then kills or leaves it, and answers
// false when something it could not stop still runs (a thread inside a renderer), so that the
// process then ends at once instead of destroying what that thread still holds. Any thread may
// add steps.
namespace Shutdown {

enum class Stage {
    drawing,  // threads and processes that draw pages
    helpers,  // the helper processes that check files
};

void add(Stage stage, std::function<bool()> step);
// Runs every step added and not run yet, stage by stage; true when all ended their work.
bool run();

}  // namespace Shutdown
