#pragma once

#include <functional>

// Turns SIGTERM and SIGINT into a call of `quit` on the main thread's event loop (the handler
// only writes a byte into a pipe the loop watches), so a signal ends the app the way closing
// its window does instead of at once. Call once, on the main thread, with the application object
// made; a second call replaces `quit`.
void quitOnTerminationSignals(std::function<void()> quit);
