#include "platform/pdf/PDFProbeProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/foundation/Console.h"
#include "platform/foundation/Shutdown.h"
#include "platform/pdf/PDFHelperProcess.h"
#include "platform/pdf/PDFHelperSocket.h"
#include "platform/pdf/PDFOpenBudget.h"
#include "platform/pdf/PDFProbeProtocol.h"

namespace {

using Status = PDFFileSummary::Status;
using FirstPage = PDFFileSummary::FirstPage;

constexpr const char* executableName = "tavrick-pdf-probe";
// A thumbnail's pixels are far below this; more is no answer of the helper.
constexpr qint64 maximumAnswerBytes = 32 << 20;

std::atomic<qint64> helpersStarted{0};
std::atomic<qint64> requestsSent{0};

void reportMissingHelperOnce(const QString& path) {
    static std::once_flag reported;
    std::call_once(reported, [&] { Console::print(QStringLiteral("PDF check helper cannot be started: ") + path); });
}

PDFFileSummary statusOnly(Status status) {
    PDFFileSummary summary;
    summary.status = status;
    return summary;
}

// Processor time the process has used so far, in milliseconds; 0 when it cannot be read.
qint64 processorMs(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray text = stat.read(4096);
    const qsizetype nameEnd = text.lastIndexOf(')');
    if (nameEnd < 0) return 0;
    // From the state (the third field) on: user and system time are the 14th and 15th fields.
    const QList<QByteArray> fields = text.mid(nameEnd + 2).split(' ');
    if (fields.size() < 13) return 0;
    return (fields[11].toLongLong() + fields[12].toLongLong()) * 1000 / sysconf(_SC_CLK_TCK);
}

// One helper process, and the program it runs.
struct Helper : PDFHelperProcess {
    QString program;

    // Running, and still the helper asked for (tests point TAVRICK_PDF_PROBE elsewhere).
    bool running() {
        if (pid <= 0) return false;
        if (program != pdfProbeExecutable()) {
            stop();
            return false;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == 0) return true;
        pid = -1;  // ended between requests (reaped now)
        stop();
        return false;
    }

    bool start() {
        program = pdfProbeExecutable();
        const QByteArray memory = QByteArray::number(qlonglong(pdfProbeMemoryLimit / pdfProbeHelpers));
        if (!PDFHelperProcess::start({program.toLocal8Bit(), "--memory-bytes", memory})) return false;
        ++helpersStarted;
        return true;
    }
};

// How long idle helpers get to end on their own when the app quits, before they are killed (one
// stopped by a signal never would).
constexpr std::chrono::milliseconds endingDeadline{500};

// Waits for the process to end until the deadline; true when it ended and was reaped.
bool reapedBy(pid_t pid, const QDeadlineTimer& deadline) {
    for (;;) {
        const pid_t reaped = waitpid(pid, nullptr, WNOHANG);
        if (reaped != 0) return true;  // ended, or no child of ours any more
        if (deadline.hasExpired()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The helpers, handed to one caller at a time each. Closed when the app quits: no helper is
// started after that, and callers get none.
class HelperPool {
public:
    // -1 once the pool is closed.
    int acquire() {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (closed_) return -1;
            for (int i = 0; i < pdfProbeHelpers; ++i) {
                if (busy_[size_t(i)]) continue;
                busy_[size_t(i)] = true;
                return i;
            }
            freed_.wait(lock);
        }
    }
    void release(int index) {
        {
            std::lock_guard lock(mutex_);
            busy_[size_t(index)] = false;
        }
        freed_.notify_one();
    }
    Helper& helper(int index) { return helpers_[size_t(index)]; }
    // An idle helper sees its input end and ends, within a short deadline or killed; one still
    // at work is killed (its caller reaps it). Bounded whatever state the helpers are in.
    void endAll() {
        std::lock_guard lock(mutex_);
        closed_ = true;
        freed_.notify_all();
        std::vector<Helper*> idle;
        for (size_t i = 0; i < helpers_.size(); ++i) {
            Helper& helper = helpers_[i];
            if (helper.pid <= 0) continue;
            if (busy_[i]) {
                ::kill(helper.pid, SIGKILL);
                continue;
            }
            ::close(helper.socket);
            helper.socket = -1;
            idle.push_back(&helper);
        }
        const QDeadlineTimer deadline(endingDeadline.count());
        for (Helper* helper : idle) {
            if (!reapedBy(helper->pid, deadline)) {
                ::kill(helper->pid, SIGKILL);
                waitpid(helper->pid, nullptr, 0);
            }
            helper->pid = -1;
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable freed_;
    std::array<Helper, pdfProbeHelpers> helpers_;
    std::array<bool, pdfProbeHelpers> busy_{};
    bool closed_ = false;
};

HelperPool& pool();

// The helpers end with the app, and are waited for: their processor time is the app's. A
// process without an application object ends them at its exit.
void endHelpers() {
    pool().endAll();
}

HelperPool& pool() {
    // Never destroyed: threads may still ask for a helper while the app ends.
    static HelperPool* instance = [] {
        Shutdown::add(Shutdown::Stage::helpers, [] {
            endHelpers();
            return true;
        });
        std::atexit(endHelpers);
        return new HelperPool;
    }();
    return *instance;
}

class Lease {
public:
    Lease() : index_(pool().acquire()) {}
    ~Lease() {
        if (index_ >= 0) pool().release(index_);
    }
    // False once the app is quitting.
    bool taken() const { return index_ >= 0; }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Helper& helper() { return pool().helper(index_); }

private:
    int index_;
};

// One request on one helper; `descriptor` (-1: none) goes with it.
std::optional<PDFFileSummary> attempt(const QByteArray& request, const QSize& thumbnailSize, int descriptor,
                                      qint64 fileBytes) {
    Lease lease;
    if (!lease.taken()) return std::nullopt;
    Helper& helper = lease.helper();
    if (!helper.running() && !helper.start()) {
        reportMissingHelperOnce(pdfProbeExecutable());
        return std::nullopt;
    }
    ++requestsSent;
    const qint64 limitMs = PDFOpenBudget::timeLimitFor(fileBytes).count();
    const QDeadlineTimer structureDeadline(limitMs);
    const qint64 processorBefore = processorMs(helper.pid);
    // Out of time is the file's doing only when the helper had at least half of it to work.
    const auto outOfTime = [&]() -> std::optional<PDFFileSummary> {
        const bool worked = processorMs(helper.pid) - processorBefore >= limitMs / 2;
        helper.stop();
        if (!worked) return std::nullopt;
        return statusOnly(Status::overBudget);
    };
    const auto ended = [&]() -> std::optional<PDFFileSummary> {
        if (helper.endedFromOutside()) return std::nullopt;
        return statusOnly(Status::unreadable);
    };
    const auto garbled = [&] {
        helper.stop();
        return statusOnly(Status::unreadable);
    };

    QByteArray buffer;
    QByteArray line;
    Wait waited = sendAll(helper.socket, request, descriptor, structureDeadline);
    if (waited == Wait::done) waited = receiveLine(helper.socket, buffer, line, structureDeadline);
    if (waited == Wait::timedOut) return outOfTime();
    if (waited == Wait::closed) return ended();
    const auto structure = PDFProbeProtocol::decodeStructure(line);
    if (!structure) return garbled();
    PDFFileSummary summary = *structure;
    if (summary.status == Status::overBudget) helper.stop();  // it ends at its memory limit
    if (summary.status != Status::readable) return summary;

    const QDeadlineTimer drawDeadline(PDFOpenBudget::drawTimeLimit().count());
    waited = receiveLine(helper.socket, buffer, line, drawDeadline);
    std::optional<PDFProbeProtocol::DrawingHeader> decoded;
    if (waited == Wait::done) decoded = PDFProbeProtocol::decodeDrawingHeader(line, thumbnailSize);
    const PDFProbeProtocol::DrawingHeader header = decoded.value_or(PDFProbeProtocol::DrawingHeader{});
    const bool whole = decoded && header.pixelBytes() <= maximumAnswerBytes;
    if (waited == Wait::done && whole) waited = receive(helper.socket, buffer, header.pixelBytes(), drawDeadline);
    if (waited == Wait::timedOut) {
        helper.stop();
        summary.firstPage = FirstPage::late;
        return summary;
    }
    if (waited == Wait::closed) return ended();
    if (!whole) return garbled();
    if (header.overBudget) {
        // The structure was read within the budget: a first page that needs more memory than
        // the helper has leaves a readable file whose first page is not drawn, here or in the app.
        helper.stop();
        summary.firstPage = FirstPage::tooLarge;
        return summary;
    }
    summary.firstPage = header.firstPage;
    if (!header.size.isEmpty())
        summary.thumbnail = PDFProbeProtocol::decodeThumbnail(header, buffer.left(header.pixelBytes()));
    if (summary.firstPage == FirstPage::drawn && !thumbnailSize.isEmpty() && summary.thumbnail.isNull())
        summary.firstPage = FirstPage::undrawable;
    return summary;
}

// A file over budget is tried once more with a fresh helper, with `checkedRequest` (what a
// counted reading ran out on may be pdfium's load, which the checked reading does while drawing),
// before it counts as over budget. `fileBytes`: the size of the file read, which its time limit
// grows with.
std::optional<PDFFileSummary> run(const QByteArray& request, const QByteArray& checkedRequest,
                                  const QSize& thumbnailSize, int descriptor, qint64 fileBytes) {
    auto answer = attempt(request, thumbnailSize, descriptor, fileBytes);
    if (answer && answer->status == Status::overBudget)
        answer = attempt(checkedRequest, thumbnailSize, descriptor, fileBytes);
    return answer;
}

std::optional<QByteArray> utf8(const std::optional<QString>& password) {
    return password ? std::optional(password->toUtf8()) : std::nullopt;
}

}  // namespace

QString pdfProbeExecutable() {
    const QString chosen = qEnvironmentVariable("TAVRICK_PDF_PROBE");
    if (!chosen.isEmpty()) return chosen;
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + '/' + executableName;
        if (QFileInfo(beside).isExecutable()) return beside;
    }
    return QStringLiteral(TAVRICK_PDF_PROBE_BUILD_PATH);
}

std::optional<PDFFileSummary> runPDFProbe(const QString& path, const QSize& thumbnailSize,
                                          PDFFileSummary::Reading reading) {
    struct stat status {};
    const qint64 size = ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_size : 0;
    const auto request = [&](PDFFileSummary::Reading asked) {
        return PDFProbeProtocol::encodeRequest(PDFProbeProtocol::Source::file, asked, path.toLocal8Bit(), thumbnailSize,
                                               {});
    };
    return run(request(reading), request(PDFFileSummary::Reading::checked), thumbnailSize, -1, size);
}

std::optional<PDFFileSummary> runPDFProbeOnData(const QByteArray& bytes, const std::optional<QString>& password) {
    const int memory = sealedMemoryCopyOf(bytes);
    if (memory < 0) return std::nullopt;
    const auto answer = runPDFProbeOnDescriptor(memory, password);
    ::close(memory);
    return answer;
}

std::optional<PDFFileSummary> runPDFProbeOnDescriptor(int descriptor, const std::optional<QString>& password) {
    struct stat status {};
    const qint64 size = ::fstat(descriptor, &status) == 0 ? status.st_size : 0;
    const QByteArray request = PDFProbeProtocol::encodeRequest(
        PDFProbeProtocol::Source::descriptor, PDFFileSummary::Reading::checked, {}, {}, utf8(password));
    return run(request, request, {}, descriptor, size);
}

qint64 pdfProbeHelpersStarted() {
    return helpersStarted;
}

qint64 pdfProbeRequestsSent() {
    return requestsSent;
}
