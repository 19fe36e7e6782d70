#include "platform/pdf/PDFPageDrawer.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "platform/foundation/Shutdown.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFDrawingProtocol.h"
#include "platform/pdf/PDFFileSource.h"
#include "platform/pdf/PDFHelperProcess.h"
#include "platform/pdf/PDFHelperSocket.h"
#include "platform/pdf/PDFOpenBudget.h"
#include "platform/pdf/PDFProbeProcess.h"
#include "platform/pdf/PDFProbeProtocol.h"

namespace {

using Outcome = PDFPageDrawingResult::Outcome;

// A cancelled drawing the helper has been at for longer than this stops the helper, which frees
// what the drawing held; a shorter one is let finish and dropped.
constexpr qint64 kCancelGraceMs = 30;
// How often a drawing under way looks whether it was cancelled.
constexpr qint64 kCancelPollMs = 10;

std::atomic<qint64> helpersStarted{0};

PDFPageDrawingResult failure(Outcome outcome, const QString& reason) {
    PDFPageDrawingResult result;
    result.outcome = outcome;
    result.error = {PDFError::Code::drawFailed, reason};
    return result;
}

// The picture in a memory file the helper passed: mapped, not copied; null when it is not as
// large as announced.
QImage mappedPicture(int fd, const QSize& size, qint64 bytesPerLine) {
    const qint64 length = bytesPerLine * size.height();
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || status.st_size < length) return {};
    void* mapped = ::mmap(nullptr, size_t(length), PROT_READ, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED) return {};
    struct Mapping {
        void* address;
        size_t length;
    };
    auto* mapping = new Mapping{mapped, size_t(length)};
    return QImage(
        static_cast<const uchar*>(mapped), size.width(), size.height(), bytesPerLine, QImage::Format_RGB32,
        [](void* info) {
            auto* held = static_cast<Mapping*>(info);
            ::munmap(held->address, held->length);
            delete held;
        },
        mapping);
}

}  // namespace

struct PDFPageDrawer::Worker {
    struct Job {
        quint64 ticket = 0;
        PDFPageDrawingRequest request;
        Priority priority = Priority::shown;
        // Runs on the worker with the result, under the worker's lock.
        std::function<void(PDFPageDrawingResult)> deliver;
    };

    // Set at construction.
    int document = -1;
    bool ownsDocument = false;
    std::shared_ptr<const PDFFileSource> file;
    std::optional<QByteArray> password;
    int pageCount = 0;
    PDFError unusable;  // why nothing can be drawn, when nothing can

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> queue;
    std::set<quint64> live;  // tickets not yet answered nor cancelled
    quint64 nextTicket = 1;
    quint64 inFlight = 0;
    std::atomic<bool> inFlightCancelled{false};
    std::atomic<bool> stopping{false};
    std::atomic<bool> finished{false};
    bool releaseAsked = false;
    pid_t runningHelper = -1;  // under the lock: the destructor kills it

    // The worker's own.
    PDFHelperProcess helper;
    bool holdsSlot = false;
    std::map<int, qint64> overBudgetPixels;  // page: the fewest pixels that were too many
    std::thread thread;

    ~Worker() {
        if (ownsDocument && document >= 0) ::close(document);
    }

    void run();
    PDFPageDrawingResult perform(const PDFPageDrawingRequest& request);
    PDFPageDrawingResult answer(const PDFPageDrawingRequest& request, const QElapsedTimer& since);
    bool startHelper();
    void stopHelper();
    // Asks the worker to end: queued requests are answered as failed, a drawing under way ends
    // with its helper. Any thread.
    void stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            live.clear();
            if (runningHelper > 0) ::kill(runningHelper, SIGKILL);
        }
        wake.notify_all();
    }
    void askToRelease() {
        {
            std::lock_guard lock(mutex);
            releaseAsked = true;
        }
        wake.notify_all();
    }
};

namespace {

// The drawing helpers running at once, least recently used first.
class HelperSlots {
public:
    // Blocks until a helper may start; false when the worker stops meanwhile.
    bool acquire(PDFPageDrawer::Worker* worker) {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (worker->stopping) return false;
            if (holders_.size() < size_t(pdfDrawingHelpers)) {
                holders_.push_back(worker);
                return true;
            }
            holders_.front()->askToRelease();
            freed_.wait(lock);
        }
    }
    void release(PDFPageDrawer::Worker* worker) {
        {
            std::lock_guard lock(mutex_);
            holders_.remove(worker);
        }
        freed_.notify_all();
    }
    void touch(PDFPageDrawer::Worker* worker) {
        std::lock_guard lock(mutex_);
        holders_.remove(worker);
        holders_.push_back(worker);
    }
    void wakeAll() {
        std::lock_guard lock(mutex_);
        freed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable freed_;
    std::list<PDFPageDrawer::Worker*> holders_;
};

HelperSlots& helperSlots() {
    // Never destroyed: workers may still stop while the app ends.
    static auto* slots = new HelperSlots;
    return *slots;
}

// How long the drawers' workers get to end when the app quits.
constexpr std::chrono::milliseconds kQuitWait{1000};

// The workers of the drawers alive, ended in the drawing stage of the app's shutdown.
struct LiveWorkers {
    std::mutex mutex;
    std::vector<std::weak_ptr<PDFPageDrawer::Worker>> workers;

    void add(const std::shared_ptr<PDFPageDrawer::Worker>& worker) {
        static std::once_flag registered;
        std::call_once(registered, [this] { Shutdown::add(Shutdown::Stage::drawing, [this] { return endAll(); }); });
        std::lock_guard lock(mutex);
        std::erase_if(workers, [](const auto& weak) { return weak.expired(); });
        workers.push_back(worker);
    }
    bool endAll() {
        std::vector<std::shared_ptr<PDFPageDrawer::Worker>> running;
        {
            std::lock_guard lock(mutex);
            for (const auto& weak : workers) {
                if (auto worker = weak.lock()) running.push_back(std::move(worker));
            }
        }
        for (const auto& worker : running) worker->stop();
        helperSlots().wakeAll();
        const QDeadlineTimer deadline(kQuitWait.count());
        for (const auto& worker : running) {
            while (!worker->finished && !deadline.hasExpired())
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (!worker->finished) return false;
        }
        return true;
    }
};

LiveWorkers& liveWorkers() {
    static auto* live = new LiveWorkers;
    return *live;
}

}  // namespace

void PDFPageDrawer::Worker::run() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !queue.empty() || (releaseAsked && holdsSlot); });
        if (stopping) break;
        if (releaseAsked) {
            // Another drawer waits for a helper: this one stops its own after each drawing.
            releaseAsked = false;
            if (holdsSlot) {
                lock.unlock();
                stopHelper();
                holdsSlot = false;
                helperSlots().release(this);
                lock.lock();
                continue;
            }
        }
        if (queue.empty()) continue;
        auto next =
            std::find_if(queue.begin(), queue.end(), [](const Job& job) { return job.priority == Priority::shown; });
        if (next == queue.end()) next = queue.begin();
        Job job = std::move(*next);
        queue.erase(next);
        inFlight = job.ticket;
        inFlightCancelled = false;
        lock.unlock();
        PDFPageDrawingResult result = perform(job.request);
        lock.lock();
        inFlight = 0;
        if (!inFlightCancelled) job.deliver(std::move(result));
    }
    // What is still queued is answered, so no one waits for it.
    for (Job& job : queue) job.deliver(failure(Outcome::failed, QStringLiteral("the drawing was abandoned")));
    queue.clear();
    lock.unlock();
    stopHelper();
    if (holdsSlot) helperSlots().release(this);
    holdsSlot = false;
    finished = true;
}

PDFPageDrawingResult PDFPageDrawer::Worker::perform(const PDFPageDrawingRequest& request) {
    if (unusable.isFailure()) return {QImage(), Outcome::failed, unusable};
    if (request.pageIndex < 0 || request.pageIndex >= pageCount || request.pixelSize.isEmpty())
        return failure(Outcome::failed, QStringLiteral("there is no such page to draw"));
    const qint64 pixels = qint64(request.pixelSize.width()) * request.pixelSize.height();
    const auto known = overBudgetPixels.find(request.pageIndex);
    if (known != overBudgetPixels.end() && pixels >= known->second)
        return failure(Outcome::overBudget, QStringLiteral("page %1 is too large to draw").arg(request.pageIndex + 1));
    if (helper.pid <= 0 && !startHelper()) {
        if (stopping) return failure(Outcome::failed, QStringLiteral("the drawing was abandoned"));
        return {QImage(), Outcome::failed, unusable};
    }
    // Cancelled while the helper read the document (a large one takes seconds): not drawn, and
    // the helper, with the document it read, stays for the drawings that are still wanted.
    if (inFlightCancelled) return failure(Outcome::failed, QStringLiteral("the drawing was cancelled"));
    helperSlots().touch(this);
    QElapsedTimer since;
    since.start();
    PDFPageDrawingResult result = answer(request, since);
    if (result.outcome == Outcome::overBudget) {
        overBudgetPixels[request.pageIndex] = known == overBudgetPixels.end() ? pixels : qMin(known->second, pixels);
        result.error = {PDFError::Code::drawFailed,
                        QStringLiteral("page %1 is too large to draw").arg(request.pageIndex + 1)};
    }
    if (result.outcome == Outcome::drawn && file && !file->isUnchanged())
        return {QImage(), Outcome::failed, file->changedError()};
    return result;
}

PDFPageDrawingResult PDFPageDrawer::Worker::answer(const PDFPageDrawingRequest& request, const QElapsedTimer& since) {
    const QDeadlineTimer deadline(PDFOpenBudget::pageDrawTimeLimit().count());
    QByteArray buffer;
    QByteArray line;
    int passed = -1;
    Wait waited = sendAll(helper.socket, PDFDrawingProtocol::encodeDraw(request), -1, deadline);
    if (waited == Wait::timedOut) waited = Wait::closed;  // a helper that takes no request is gone
    while (waited != Wait::closed) {
        if (stopping || (inFlightCancelled && since.elapsed() >= kCancelGraceMs)) {
            stopHelper();  // what the drawing held goes with the helper
            return failure(Outcome::failed, QStringLiteral("the drawing was cancelled"));
        }
        if (deadline.hasExpired()) {
            stopHelper();
            return failure(Outcome::overBudget, {});
        }
        waited = receiveLine(helper.socket, buffer, line, QDeadlineTimer(qMin(kCancelPollMs, deadline.remainingTime())),
                             &passed);
        if (waited == Wait::done) break;
    }
    const auto closePassed = [&passed] {
        if (passed >= 0) ::close(passed);
    };
    if (waited == Wait::closed) {
        closePassed();
        {
            std::lock_guard lock(mutex);
            runningHelper = -1;
        }
        // Ended on its own or by a crash while drawing: the page is not drawn again.
        const bool fromOutside = helper.endedFromOutside();
        return failure(fromOutside ? Outcome::failed : Outcome::overBudget,
                       QStringLiteral("the drawing helper ended while drawing page %1").arg(request.pageIndex + 1));
    }
    const auto decoded = PDFDrawingProtocol::decodeAnswer(line);
    if (!decoded) {
        closePassed();
        stopHelper();
        return failure(Outcome::failed, QStringLiteral("the drawing helper gave no answer"));
    }
    if (decoded->kind == PDFDrawingProtocol::Answer::Kind::overBudget) {
        closePassed();
        stopHelper();  // it ends at its memory limit
        return failure(Outcome::overBudget, {});
    }
    if (decoded->kind == PDFDrawingProtocol::Answer::Kind::undrawable) {
        closePassed();
        return failure(Outcome::failed, QStringLiteral("page %1 could not be drawn").arg(request.pageIndex + 1));
    }
    QImage picture = mappedPicture(passed, decoded->size, decoded->bytesPerLine);
    closePassed();
    if (picture.isNull()) return failure(Outcome::failed, QStringLiteral("the drawing helper gave no picture"));
    return {std::move(picture), Outcome::drawn, {}};
}

bool PDFPageDrawer::Worker::startHelper() {
    if (!holdsSlot) {
        if (!helperSlots().acquire(this)) return false;
        holdsSlot = true;
    }
    // A large valid document needs room to be read at all: its share grows with its size, as a
    // checking helper's does.
    struct stat described {};
    const std::int64_t documentBytes = ::fstat(document, &described) == 0 ? described.st_size : 0;
    const QByteArray share = QByteArray::number(
        qlonglong(PDFOpenBudget::memoryLimitFor(pdfDrawingMemoryLimit / pdfDrawingHelpers, documentBytes)));
    if (!helper.start({pdfProbeExecutable().toLocal8Bit(), "--draw", "--memory-bytes", share}, document)) {
        unusable = {PDFError::Code::drawFailed, QStringLiteral("the drawing helper cannot be started")};
        return false;
    }
    ++helpersStarted;
    {
        std::lock_guard lock(mutex);
        runningHelper = helper.pid;
    }
    const QDeadlineTimer deadline(PDFOpenBudget::timeLimitFor(documentBytes).count());
    QByteArray buffer;
    QByteArray line;
    Wait waited = sendAll(helper.socket, PDFDrawingProtocol::encodeOpen(password), -1, deadline);
    if (waited == Wait::done) waited = receiveLine(helper.socket, buffer, line, deadline);
    const auto structure = waited == Wait::done ? PDFProbeProtocol::decodeStructure(line) : std::nullopt;
    if (structure && structure->status == PDFFileSummary::Status::readable && structure->pageCount == pageCount)
        return true;
    stopHelper();
    // A helper stopped from outside (or a drawer stopping) leaves the document drawable later.
    if (!stopping && waited != Wait::closed)
        unusable = {PDFError::Code::drawFailed, QStringLiteral("the drawing helper could not load the document")};
    return false;
}

void PDFPageDrawer::Worker::stopHelper() {
    {
        std::lock_guard lock(mutex);
        runningHelper = -1;
    }
    helper.stop();
}

PDFPageDrawer::PDFPageDrawer(const PDFDocument& document) : worker_(std::make_shared<Worker>()) {
    Worker& worker = *worker_;
    worker.pageCount = document.pageCount();
    const PDFDrawingSource source = document.drawingSource();
    if (!source.password.isEmpty()) worker.password = source.password.toUtf8();
    if (source.file) {
        worker.file = source.file;
        worker.document = source.file->descriptor();
    } else if (!source.bytes.isEmpty()) {
        worker.document = sealedMemoryCopyOf(source.bytes);
        worker.ownsDocument = worker.document >= 0;
    }
    if (worker.document < 0 || worker.pageCount == 0) {
        worker.unusable =
            document.lastError().isFailure()
                ? document.lastError()
                : PDFError{PDFError::Code::drawFailed, QStringLiteral("the document has no pages to draw")};
    }
    if (source.pageNotToDraw >= 0) worker.overBudgetPixels[source.pageNotToDraw] = 1;
    worker.thread = std::thread([&worker] { worker.run(); });
    liveWorkers().add(worker_);
}

PDFPageDrawer::~PDFPageDrawer() {
    worker_->stop();
    helperSlots().wakeAll();
    worker_->thread.join();
}

quint64 PDFPageDrawer::draw(const PDFPageDrawingRequest& request, Priority priority, QObject* context, Done done) {
    std::weak_ptr<Worker> weak = worker_;
    QPointer<QObject> receiver(context);
    std::lock_guard lock(worker_->mutex);
    const quint64 ticket = worker_->nextTicket++;
    worker_->live.insert(ticket);
    auto deliver = [weak, receiver, ticket, done = std::move(done)](PDFPageDrawingResult result) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak, receiver, ticket, done, result = std::move(result)] {
                const auto worker = weak.lock();
                if (!worker || !receiver) return;
                {
                    std::lock_guard lock(worker->mutex);
                    if (worker->live.erase(ticket) == 0) return;  // cancelled
                }
                done(result);
            },
            Qt::QueuedConnection);
    };
    worker_->queue.push_back({ticket, request, priority, std::move(deliver)});
    worker_->wake.notify_all();
    return ticket;
}

void PDFPageDrawer::cancel(quint64 ticket) {
    std::lock_guard lock(worker_->mutex);
    worker_->live.erase(ticket);
    auto& queue = worker_->queue;
    queue.erase(
        std::remove_if(queue.begin(), queue.end(), [ticket](const Worker::Job& job) { return job.ticket == ticket; }),
        queue.end());
    if (worker_->inFlight == ticket) worker_->inFlightCancelled = true;
}

PDFPageDrawingResult PDFPageDrawer::drawAndWait(const PDFPageDrawingRequest& request) {
    struct Answer {
        std::optional<PDFPageDrawingResult> result;
        std::condition_variable given;
    };
    auto answer = std::make_shared<Answer>();
    std::unique_lock lock(worker_->mutex);
    const quint64 ticket = worker_->nextTicket++;
    // Delivered under the worker's lock, which this thread waits on.
    worker_->queue.push_back({ticket, request, Priority::shown, [answer](PDFPageDrawingResult result) {
                                  answer->result = std::move(result);
                                  answer->given.notify_all();
                              }});
    worker_->wake.notify_all();
    answer->given.wait(lock, [&] { return answer->result.has_value(); });
    return std::move(*answer->result);
}

pid_t PDFPageDrawer::helperProcess() const {
    std::lock_guard lock(worker_->mutex);
    return worker_->runningHelper;
}

qint64 PDFPageDrawer::drawingHelpersStarted() {
    return helpersStarted;
}
