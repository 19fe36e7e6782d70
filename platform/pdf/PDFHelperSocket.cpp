/*
 * Moves bytes and passed descriptors over a helper's socket with non-blocking sendmsg and recvmsg,
 * each call preceded by a poll bounded by the caller's deadline. sendAll attaches a descriptor to
 * its first send only. receive appends to a buffer the caller keeps, so bytes past what was wanted
 * stay there for the next call. receiveLine splits lines off the front of that buffer.
 */
#include "platform/pdf/PDFHelperSocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace {

// Longer than any answer line.
constexpr qsizetype maximumLineBytes = 256;

// Waits until the socket is ready for `events` (or closed, which reading or writing then tells).
Wait ready(int socket, short events, const QDeadlineTimer& deadline) {
    for (;;) {
        pollfd watched{socket, events, 0};
        // The remaining time is recomputed on every pass, so a poll interrupted by a signal
        // resumes with what is left of the deadline.
        const int polled = ::poll(&watched, 1, int(qMax<qint64>(0, deadline.remainingTime())));
        if (polled > 0) return Wait::done;
        if (polled == 0) return Wait::timedOut;
        if (errno != EINTR) return Wait::closed;
    }
}

// Takes the descriptors a message carried: the first into *passed (when asked for), the rest
// closed.
void takeDescriptors(msghdr& message, int* passed) {
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS) continue;
        // The payload length gives the number of ints carried; for example, a cmsg_len of
        // CMSG_LEN(8) holds two descriptors.
        const size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (size_t i = 0; i < count; ++i) {
            int fd = -1;
            std::memcpy(&fd, CMSG_DATA(header) + i * sizeof(int), sizeof fd);
            // Only the first descriptor goes into *passed, and only while it is still -1. Every
            // other one is closed so that none is left open.
            if (passed && *passed < 0) {
                *passed = fd;
            } else {
                ::close(fd);
            }
        }
    }
}

}  // namespace

Wait sendAll(int socket, const QByteArray& bytes, int descriptor, const QDeadlineTimer& deadline) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        if (const Wait waited = ready(socket, POLLOUT, deadline); waited != Wait::done) return waited;
        iovec rest{const_cast<char*>(bytes.constData() + sent), size_t(bytes.size() - sent)};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
        msghdr message{};
        message.msg_iov = &rest;
        message.msg_iovlen = 1;
        // The descriptor rides only on the first sendmsg; after a partial send, the rest of the
        // bytes go out without it.
        if (sent == 0 && descriptor >= 0) {
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            cmsghdr* part = CMSG_FIRSTHDR(&message);
            part->cmsg_level = SOL_SOCKET;
            part->cmsg_type = SCM_RIGHTS;
            part->cmsg_len = CMSG_LEN(sizeof(int));
            std::memcpy(CMSG_DATA(part), &descriptor, sizeof(int));
        }
        // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE. MSG_DONTWAIT keeps a
        // full buffer from blocking past the poll.
        const ssize_t written = ::sendmsg(socket, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (written < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (written <= 0) return Wait::closed;
        sent += written;
    }
    return Wait::done;
}

Wait receive(int socket, QByteArray& buffer, qsizetype wanted, const QDeadlineTimer& deadline, int* passed) {
    char chunk[65536];
    // Room for up to four descriptors per message. MSG_CMSG_CLOEXEC marks the received ones
    // close-on-exec.
    alignas(cmsghdr) char control[CMSG_SPACE(4 * sizeof(int))];
    while (buffer.size() < wanted) {
        if (const Wait waited = ready(socket, POLLIN, deadline); waited != Wait::done) return waited;
        iovec into{chunk, sizeof chunk};
        msghdr message{};
        message.msg_iov = &into;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t got = ::recvmsg(socket, &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (got <= 0) return Wait::closed;
        takeDescriptors(message, passed);
        buffer.append(chunk, got);
    }
    return Wait::done;
}

Wait receiveLine(int socket, QByteArray& buffer, QByteArray& line, const QDeadlineTimer& deadline, int* passed) {
    for (;;) {
        const qsizetype end = buffer.indexOf('\n');
        if (end >= 0) {
            line = buffer.left(end);
            buffer.remove(0, end + 1);
            return Wait::done;
        }
        // The limit is tested only while no line feed is buffered, so a complete line with more
        // bytes behind it is still split off.
        if (buffer.size() > maximumLineBytes) return Wait::closed;
        // Asking for one byte more than is held makes receive return after any single read, so new
        // bytes are scanned for a line feed at once.
        const Wait waited = receive(socket, buffer, buffer.size() + 1, deadline, passed);
        if (waited != Wait::done) return waited;
    }
}
