/*
 * Installs one handler for five fatal signals; it writes a plain-text crash report and then lets
 * the process die of the same signal. install() does every step that could allocate: it creates
 * the folder, encodes its path and the header into fixed static buffers, warms up backtrace() and
 * registers the alternate stack. The handler itself only formats into stack buffers and calls
 * system functions. previousActions is index-aligned with kFatalSignals, which is how uninstall()
 * knows what to put back.
 */
#include "platform/services/CrashHandler.h"

#include <QDir>
#include <QFile>

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cstring>

namespace {

constexpr std::array kFatalSignals{SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};
constexpr int kMaxFrames = 64;
// copyInto() rejects a folder whose encoded absolute path plus its terminator doesn't fit here, so
// install() fails instead of cutting the path short.
constexpr size_t kPathCapacity = 4096;
constexpr size_t kHeaderCapacity = 512;

// Prepared outside the handler: nothing may be allocated once a signal has arrived.
char reportFolder[kPathCapacity];
char reportHeader[kHeaderCapacity];
// Filled only on the first install. Entry i holds the action that was replaced for
// kFatalSignals[i].
struct sigaction previousActions[kFatalSignals.size()];
// Prevents a second install from overwriting previousActions with this file's own handler, which
// uninstall() would then restore.
bool installed = false;
// The handler runs on its own stack so that a stack overflow can still be reported.
alignas(16) char alternateStack[64 * 1024];

// Async-signal-safe helpers.
size_t appendText(char* buffer, size_t used, size_t capacity, const char* text) {
    while (*text != '\0' && used + 1 < capacity) buffer[used++] = *text++;
    // Always terminates the buffer, even when text was cut short; the condition used + 1 <
    // capacity reserves that last byte.
    buffer[used] = '\0';
    return used;
}

// Digits come out least significant first, so they are collected and then copied in reverse. The
// do-while still writes "0" for zero. Example: 305 collects 5, 0, 3 and appends "305". 24 places
// are enough for the 20 digits of a 64-bit value.
size_t appendNumber(char* buffer, size_t used, size_t capacity, unsigned long value) {
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0 && used + 1 < capacity) buffer[used++] = digits[--count];
    buffer[used] = '\0';
    return used;
}

// write() may take fewer bytes than asked, so it loops until everything is written. On an error or
// a zero-length write, the rest is dropped.
void writeAll(int fd, const char* text) {
    size_t left = strlen(text);
    while (left > 0) {
        const ssize_t written = write(fd, text, left);
        if (written <= 0) return;
        text += written;
        left -= static_cast<size_t>(written);
    }
}

const char* signalName(int signal) {
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGBUS: return "SIGBUS";
    default: return "signal";
    }
}

// Example: with time 1000 and pid 42, the report goes to <folder>/crash-1000-42.txt.
void writeReport(int signal) {
    const unsigned long now = static_cast<unsigned long>(time(nullptr));
    const unsigned long pid = static_cast<unsigned long>(getpid());

    // Holds the folder plus the file name. "/crash-", two 20-digit numbers, "-", ".txt" and the
    // terminator take 53 bytes, which fit in the extra 64.
    char path[kPathCapacity + 64];
    size_t used = appendText(path, 0, sizeof path, reportFolder);
    used = appendText(path, used, sizeof path, "/crash-");
    used = appendNumber(path, used, sizeof path, now);
    used = appendText(path, used, sizeof path, "-");
    used = appendNumber(path, used, sizeof path, pid);
    appendText(path, used, sizeof path, ".txt");

    // O_TRUNC replaces an older report with the same name, and mode 0600 limits it to the user. If
    // the file can't be opened, nothing is written, but the process still dies below.
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;

    // Reused for each group of fields. The longest group is "signal: ", a number, a name and
    // punctuation, which stays well under 128 bytes.
    char line[128];
    writeAll(fd, reportHeader);
    used = appendText(line, 0, sizeof line, "signal: ");
    used = appendNumber(line, used, sizeof line, static_cast<unsigned long>(signal));
    used = appendText(line, used, sizeof line, " (");
    used = appendText(line, used, sizeof line, signalName(signal));
    appendText(line, used, sizeof line, ")\n");
    writeAll(fd, line);
    used = appendText(line, 0, sizeof line, "pid: ");
    used = appendNumber(line, used, sizeof line, pid);
    used = appendText(line, used, sizeof line, "\ntime: ");
    used = appendNumber(line, used, sizeof line, now);
    appendText(line, used, sizeof line, "\nbacktrace:\n");
    writeAll(fd, line);

    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    // backtrace_symbols_fd writes the frames straight to fd rather than building strings in memory
    // as backtrace_symbols does.
    backtrace_symbols_fd(frames, count, fd);
    close(fd);
}

void onFatalSignal(int signal) {
    writeReport(signal);
    // Die of the same signal, with the default action (core dump, exit status).
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    // With SIG_DFL in place, the raised signal gets the default action. The signal stays blocked
    // while this handler runs, so it takes effect once the handler returns.
    sigaction(signal, &defaultAction, nullptr);
    raise(signal);
}

// Refuses rather than truncates: the text must fit together with its terminator. For example, 4095
// bytes fit a 4096-byte buffer but 4096 bytes don't.
bool copyInto(char* target, size_t capacity, const QByteArray& text) {
    if (static_cast<size_t>(text.size()) + 1 > capacity) return false;
    memcpy(target, text.constData(), static_cast<size_t>(text.size()));
    target[text.size()] = '\0';
    return true;
}

}  // namespace

namespace CrashHandler {

bool install(const QString& reportsFolder, const QString& appName, const QString& appVersion) {
    if (!QDir().mkpath(reportsFolder)) return false;
    // Stored as an absolute path so that the handler's open() doesn't depend on the working
    // directory at crash time.
    if (!copyInto(reportFolder, sizeof reportFolder, QFile::encodeName(QDir(reportsFolder).absolutePath()))) {
        return false;
    }
    const QByteArray header =
        QStringLiteral("%1 crash report\nversion: %2\n").arg(appName.left(200), appVersion.left(100)).toUtf8();
    copyInto(reportHeader, sizeof reportHeader, header);
    // A repeated call only replaces reportFolder and reportHeader; this is how an installed
    // handler is re-targeted.
    if (installed) return true;

    // backtrace() loads its unwinder on first use, which may allocate: do it now, not in the handler.
    void* warmUp[1];
    backtrace(warmUp, 1);

    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    // SA_ONSTACK below only takes effect with this stack registered for the thread.
    sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // previousActions[i] receives the action in place for kFatalSignals[i], which is the one
    // uninstall() restores.
    for (size_t i = 0; i < kFatalSignals.size(); ++i) sigaction(kFatalSignals[i], &action, &previousActions[i]);
    installed = true;
    return true;
}

void uninstall() {
    if (!installed) return;
    for (size_t i = 0; i < kFatalSignals.size(); ++i) sigaction(kFatalSignals[i], &previousActions[i], nullptr);
    installed = false;
}

bool isInstalled() {
    return installed;
}

}  // namespace CrashHandler
