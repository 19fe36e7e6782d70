// tavrick-pdf-probe: opens PDF files for the app, one request after another on its standard
// input, and says what a list shows of each (see platform/pdf/PDFProbeProtocol.h); with --draw it
// keeps one document open and draws its pages as the app asks (PDFDrawingProtocol.h). The app
// runs it as a process of its own and kills it when it overruns its budget, so a file that makes
// a reader loop, recurse or allocate without end costs only this process.

#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <optional>
#include <thread>

#include "platform/foundation/CoreDumps.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFDrawingProtocol.h"
#include "platform/pdf/PDFHelperProcess.h"
#include "platform/pdf/PDFHelperSocket.h"
#include "platform/pdf/PDFOpenBudget.h"
#include "platform/pdf/PDFProbeProtocol.h"

namespace {

// What the app waits for: the structure of the current request, then its first page.
enum class Phase { idle, structure, drawing };
std::atomic<Phase> phase{Phase::idle};
std::mutex answerMutex;
// This helper's share of the memory, and what the request at hand may take (more for a larger
// file: PDFOpenBudget::memoryLimitFor).
std::int64_t memoryShare = pdfProbeMemoryLimit / pdfProbeHelpers;
std::atomic<std::int64_t> memoryLimit{memoryShare};
// How often the resident memory and the parent are looked at.
constexpr std::chrono::milliseconds memoryWatchInterval{4};

// The limit of the memory watch, and RLIMIT_DATA at twice it (only for memory taken in one piece,
// too fast for the watch: reserved but not yet used). The hard limit stays at the most any
// request may have.
void limitMemoryTo(std::int64_t bytes) {
    memoryLimit = bytes;
    const rlimit bound{rlim_t(2 * bytes), rlim_t(2 * std::max(memoryShare, pdfProbeMemoryLimit))};
    setrlimit(RLIMIT_DATA, &bound);
}

// The size of the file a request names; 0 when it cannot be told.
qint64 sizeOfRequested(const PDFProbeProtocol::RequestHeader& request, const QByteArray& payload, int descriptor) {
    struct stat status {};
    const bool known = request.source == PDFProbeProtocol::Source::file ? ::stat(payload.constData(), &status) == 0
                                                                        : ::fstat(descriptor, &status) == 0;
    return known ? status.st_size : 0;
}

void writeAll(const char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes, size);
        if (written <= 0) _exit(1);  // the app is gone
        bytes += written;
        size -= size_t(written);
    }
}

// Writes an answer made beforehand (no allocation under the lock: running out of memory answers
// under it) and moves on to the next phase.
void answer(const QByteArray& bytes, Phase next) {
    std::lock_guard lock(answerMutex);
    writeAll(bytes.constData(), size_t(bytes.size()));
    phase = next;
}

// Writes a line with a descriptor passed along (SCM_RIGHTS), then moves on to the next phase.
void answerWithDescriptor(const QByteArray& line, int fd, Phase next) {
    std::lock_guard lock(answerMutex);
    if (sendAll(STDOUT_FILENO, line, fd, QDeadlineTimer(QDeadlineTimer::Forever)) != Wait::done)
        _exit(1);  // the app is gone
    phase = next;
}

// At the memory limit: "over budget" in place of the awaited answer, then the end of this
// helper (the app starts a fresh one). Safe from any thread, also when no memory is left.
[[noreturn]] void answerOverBudgetAndEnd() {
    static const char structureLine[] = "tavrick-pdf-probe overBudget 0 checked\n";
    static const char* const drawingLine = PDFDrawingProtocol::overBudgetLine;
    answerMutex.lock();
    if (phase == Phase::structure) writeAll(structureLine, sizeof structureLine - 1);
    if (phase == Phase::drawing) writeAll(drawingLine, strlen(drawingLine));
    _exit(0);
}

// Resident memory in bytes, from /proc without allocating.
std::int64_t residentBytes() {
    FILE* statm = std::fopen("/proc/self/statm", "re");
    if (!statm) return 0;
    long long size = 0, resident = 0;
    const int read = std::fscanf(statm, "%lld %lld", &size, &resident);
    std::fclose(statm);
    return read == 2 ? resident * sysconf(_SC_PAGESIZE) : 0;
}

// Answers before the kernel would refuse memory: a bomb that grows page by page is caught here.
// Also ends this helper when the app that started it is gone (it then has a new parent), busy
// or not: nobody waits for its answers. (A parent-death signal would come when the app's thread
// that started it ends, not the app.)
void watch(pid_t app) {
    for (;;) {
        std::this_thread::sleep_for(memoryWatchInterval);
        if (getppid() != app) _exit(0);
        if (residentBytes() > memoryLimit) answerOverBudgetAndEnd();
    }
}

// Buffered reads of the standard input, keeping the descriptors that come with its bytes.
class Input {
public:
    ~Input() {
        for (int descriptor : descriptors_) ::close(descriptor);
    }
    // False at the end of the input.
    bool read(char* into, qint64 size) {
        while (size > 0) {
            if (begin_ == end_ && !fill()) return false;
            const qint64 taken = qMin<qint64>(size, end_ - begin_);
            memcpy(into, buffer_ + begin_, size_t(taken));
            begin_ += taken;
            into += taken;
            size -= taken;
        }
        return true;
    }
    std::optional<QByteArray> readLine(qsizetype maximum) {
        QByteArray line;
        char c = 0;
        while (line.size() < maximum) {
            if (!read(&c, 1)) return std::nullopt;
            if (c == '\n') return line;
            line.append(c);
        }
        return std::nullopt;
    }
    std::optional<QByteArray> readBytes(qint64 size) {
        QByteArray bytes(size, Qt::Uninitialized);
        if (!read(bytes.data(), size)) return std::nullopt;
        return bytes;
    }
    // The oldest descriptor received and not taken yet (the caller closes it); -1 when none.
    int takeDescriptor() {
        if (descriptors_.empty()) return -1;
        const int descriptor = descriptors_.front();
        descriptors_.pop_front();
        return descriptor;
    }

private:
    bool fill() {
        iovec space{buffer_, sizeof buffer_};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 4)];
        msghdr message{};
        message.msg_iov = &space;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        ssize_t got = 0;
        do {
            got = ::recvmsg(STDIN_FILENO, &message, MSG_CMSG_CLOEXEC);
            // A pipe (the helper run by hand) carries bytes only.
            if (got < 0 && errno == ENOTSOCK) {
                message.msg_controllen = 0;
                got = ::read(STDIN_FILENO, buffer_, sizeof buffer_);
            }
        } while (got < 0 && errno == EINTR);
        for (cmsghdr* part = CMSG_FIRSTHDR(&message); part; part = CMSG_NXTHDR(&message, part)) {
            if (part->cmsg_level != SOL_SOCKET || part->cmsg_type != SCM_RIGHTS) continue;
            const size_t count = (part->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            for (size_t i = 0; i < count; ++i) {
                int descriptor = -1;
                memcpy(&descriptor, CMSG_DATA(part) + i * sizeof(int), sizeof(int));
                descriptors_.push_back(descriptor);
            }
        }
        if (got <= 0) return false;
        begin_ = 0;
        end_ = got;
        return true;
    }
    char buffer_[65536];
    qint64 begin_ = 0;
    qint64 end_ = 0;
    std::deque<int> descriptors_;
};

// Draw mode: opens the document on descriptor 3 once, then draws what the app asks for.
int serveDrawings(Input& input) {
    const auto line = input.readLine(256);
    if (!line) return 0;
    const auto passwordBytes = PDFDrawingProtocol::decodeOpen(*line);
    if (!passwordBytes) return 2;
    std::optional<QByteArray> password;
    if (*passwordBytes >= 0 && !(password = input.readBytes(*passwordBytes))) return 0;
    phase = Phase::structure;
    const std::shared_ptr<PDFDocument> document = PDFDocument::fromPath(QStringLiteral("/proc/self/fd/3"));
    if (document && password) document->unlockWithPassword(QString::fromUtf8(*password));
    const PDFFileSummary summary = PDFProbeProtocol::summarize(document);
    answer(PDFProbeProtocol::encodeStructure(summary), Phase::idle);
    if (summary.status != PDFFileSummary::Status::readable) return 0;
    for (;;) {
        const auto next = input.readLine(256);
        if (!next) return 0;
        const auto request = PDFDrawingProtocol::decodeDraw(*next);
        if (!request) return 2;
        phase = Phase::drawing;
        QImage image = drawPageRequest(*document, *request);
        if (!image.isNull() && image.format() != QImage::Format_RGB32)
            image = image.convertToFormat(QImage::Format_RGB32);
        const int pixels = image.isNull() ? -1
                                          : sealedMemoryCopyOf(QByteArray::fromRawData(
                                                reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
        if (pixels < 0) {
            answer(PDFDrawingProtocol::encodeUndrawable(), Phase::idle);
            continue;
        }
        const QByteArray drawn = PDFDrawingProtocol::encodeDrawn(image.size(), image.bytesPerLine());
        image = QImage();
        answerWithDescriptor(drawn, pixels, Phase::idle);
        ::close(pixels);
    }
}

// The path this process reads the requested file through.
QString pathOfRequested(const PDFProbeProtocol::RequestHeader& request, const QByteArray& payload, int descriptor) {
    if (request.source == PDFProbeProtocol::Source::file) return QString::fromLocal8Bit(payload);
    return QStringLiteral("/proc/self/fd/%1").arg(descriptor);
}

}  // namespace

int main(int argc, char** argv) {
    switchCoreDumpsOff();
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    const qsizetype memoryArgument = arguments.indexOf(QStringLiteral("--memory-bytes"));
    if (memoryArgument >= 0 && memoryArgument + 1 < arguments.size())
        memoryShare = qMax<qint64>(64 << 20, arguments[memoryArgument + 1].toLongLong());
    limitMemoryTo(memoryShare);
    std::set_new_handler(answerOverBudgetAndEnd);
    PDFOpenBudget::trustInProcessOpens();
    std::thread(watch, getppid()).detach();

    auto input = std::make_unique<Input>();
    if (arguments.contains(QStringLiteral("--draw"))) return serveDrawings(*input);
    for (;;) {
        const auto line = input->readLine(256);
        if (!line) return 0;
        const auto request = PDFProbeProtocol::decodeRequestHeader(*line);
        if (!request) {
            fprintf(stderr, "tavrick-pdf-probe: not a request: %s\n", line->constData());
            return 2;
        }
        std::optional<QByteArray> password;
        if (request->passwordBytes >= 0 && !(password = input->readBytes(request->passwordBytes))) return 0;
        const auto payload = input->readBytes(request->payloadBytes);
        if (!payload) return 0;
        const int descriptor = request->source == PDFProbeProtocol::Source::descriptor ? input->takeDescriptor() : -1;

        limitMemoryTo(PDFOpenBudget::memoryLimitFor(memoryShare, sizeOfRequested(*request, *payload, descriptor)));
        phase = Phase::structure;
        // The file a request names: at its path, or passed as a descriptor (read through this
        // process's own descriptor table, on demand, like any file).
        const bool named = request->source == PDFProbeProtocol::Source::file || descriptor >= 0;
        auto [document, summary] =
            named ? PDFProbeProtocol::read(pathOfRequested(*request, *payload, descriptor), request->reading, password)
                  : PDFProbeProtocol::Reading{};
        const bool readable = summary.status == PDFFileSummary::Status::readable;
        answer(PDFProbeProtocol::encodeStructure(summary), readable ? Phase::drawing : Phase::idle);
        if (readable) {
            const PDFFileSummary drawing = PDFProbeProtocol::drawFirstPage(document, request->thumbnailSize);
            answer(PDFProbeProtocol::encodeDrawing(drawing.firstPage, drawing.thumbnail), Phase::idle);
        }
        document.reset();
        if (descriptor >= 0) ::close(descriptor);
        malloc_trim(0);
    }
}
