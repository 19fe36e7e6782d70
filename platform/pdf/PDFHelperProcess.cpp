/*
 * Starts a helper with posix_spawn, joined to the parent through one socket pair, and ends it by
 * killing and reaping it. stop and endedFromOutside both reset pid and socket, so the struct can
 * be started again. sealedMemoryCopyOf puts bytes into an anonymous memory file sealed against any
 * change, ready for passing as a descriptor.
 */
#include "platform/pdf/PDFHelperProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <vector>

extern char** environ;

namespace {
// The descriptor a helper finds its document on.
constexpr int kDocumentDescriptor = 3;
}  // namespace

bool PDFHelperProcess::start(const QList<QByteArray>& argv, int document) {
    int ends[2];
    // Both ends are close-on-exec. The dup2 copies the child gets are not, so only those copies
    // reach it.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
    std::vector<char*> arguments;
    for (const QByteArray& argument : argv) arguments.push_back(const_cast<char*>(argument.constData()));
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (document >= 0) posix_spawn_file_actions_adddup2(&actions, document, kDocumentDescriptor);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    // The child starts with no blocked signals, whatever mask the spawning thread has.
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    const int failed = posix_spawn(&pid, arguments[0], &actions, &attributes, arguments.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (failed != 0) {
        pid = -1;
        ::close(ends[0]);
        return false;
    }
    socket = ends[0];
    return true;
}

void PDFHelperProcess::stop() {
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    if (socket >= 0) ::close(socket);
    pid = -1;
    socket = -1;
}

bool PDFHelperProcess::endedFromOutside() {
    int status = 0;
    // Reaping here keeps the exit status. With pid set to -1, stop then only closes the socket.
    const bool reaped = pid > 0 && waitpid(pid, &status, 0) == pid;
    pid = -1;
    stop();
    if (!reaped) return true;
    if (WIFEXITED(status)) return WEXITSTATUS(status) == 127;  // it never ran
    // Any other exit code, or a signal such as SIGSEGV, counts as the helper ending on its own or
    // by a crash.
    const int signal = WTERMSIG(status);
    return signal == SIGKILL || signal == SIGTERM || signal == SIGINT || signal == SIGHUP;
}

int sealedMemoryCopyOf(const QByteArray& bytes) {
    const int memory = ::memfd_create("tavrick-pdf-bytes", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (memory < 0) return -1;
    qsizetype written = 0;
    // write may store fewer bytes than asked, so it loops. The seals are added only after every
    // byte is in.
    while (written < bytes.size()) {
        const ssize_t now = ::write(memory, bytes.constData() + written, size_t(bytes.size() - written));
        if (now < 0 && errno == EINTR) continue;
        if (now <= 0) {
            ::close(memory);
            return -1;
        }
        written += now;
    }
    ::fcntl(memory, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
    return memory;
}
