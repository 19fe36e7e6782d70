/*
 * Uses a self-pipe. The signal handler writes a byte, a QSocketNotifier on the read end wakes the
 * main event loop, and the slot drains the pipe and calls quitting.
 */
#include "platform/foundation/TerminationSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>

namespace {

int pipeEnds[2] = {-1, -1};
std::function<void()> quitting;

void noteSignal(int) {
    // errno is saved because write may change it under the code the signal interrupted.
    const int saved = errno;
    const char mark = 1;
    // write is async-signal-safe. The pipe is non-blocking, so when it is full the byte is dropped
    // instead of stalling the handler.
    [[maybe_unused]] const auto written = ::write(pipeEnds[1], &mark, 1);
    errno = saved;
}

}  // namespace

void quitOnTerminationSignals(std::function<void()> quit) {
    quitting = std::move(quit);
    // A later call only replaces the callback; the pipe and the handlers are set up once.
    if (pipeEnds[0] >= 0) return;
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char marks[64];
        // Draining every byte turns a burst of signals into one activation and one quit call.
        while (::read(pipeEnds[0], marks, sizeof marks) > 0) {}
        if (quitting) quitting();
    });
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls interrupted by the signal restart instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}
