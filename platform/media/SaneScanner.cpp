/*
 * Runs every SANE call on one single-thread pool that starts SANE lazily and lives until program
 * exit, and posts results back to the main queue. fetchDevices lists devices there; a
 * ScannerSession shares a State with each task it queues, so the handle and closed flag outlive
 * the session object. A scan opens the device on first use, sets the preferred resolution, reads
 * each frame of the page in 64 KiB chunks, assembles the frames and sets the picture's pixel ratio
 * from the resolution. Destroying the session sets closed, which stops reads, skips queued scans
 * and drops pending handlers, then queues the close.
 */
#include "platform/media/SaneScanner.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/foundation/Dispatch.h"
#include "platform/media/ScanImageAssembler.h"

namespace {

// Size of each sane_read buffer; a page arrives as many such chunks.
constexpr int kReadChunk = 64 * 1024;

QString statusText(SANE_Status status) {
    return QString::fromLocal8Bit(sane_strstatus(status));
}

// The scanner thread: one thread that runs every SANE call in turn and keeps SANE started.
class ScannerThread {
public:
    // Made on first use and destroyed at program exit, when the destructor waits for queued work
    // before sane_exit.
    static ScannerThread& shared() {
        static ScannerThread thread;
        return thread;
    }

    // With one pool thread the tasks run one at a time, so SANE never gets two calls at once.
    void run(std::function<void()> work) { pool_.start(std::move(work)); }

    // On the scanner thread: starts SANE once.
    SANE_Status ensureStarted() {
        if (!started_) {
            // A failed start leaves started_ false, so the next call tries again; until then the
            // failure's status is returned.
            status_ = sane_init(nullptr, nullptr);
            started_ = status_ == SANE_STATUS_GOOD;
        }
        return started_ ? SANE_STATUS_GOOD : status_;
    }

    ~ScannerThread() {
        pool_.waitForDone();
        if (started_) sane_exit();
    }

private:
    ScannerThread() {
        pool_.setMaxThreadCount(1);
        // A negative expiry keeps the thread alive between tasks, so SANE calls stay on the same
        // thread.
        pool_.setExpiryTimeout(-1);
    }

    QThreadPool pool_;
    bool started_ = false;
    SANE_Status status_ = SANE_STATUS_GOOD;
};

ScanFrame::Format frameFormat(SANE_Frame frame) {
    switch (frame) {
    case SANE_FRAME_RGB: return ScanFrame::Format::rgb;
    case SANE_FRAME_RED: return ScanFrame::Format::red;
    case SANE_FRAME_GREEN: return ScanFrame::Format::green;
    case SANE_FRAME_BLUE: return ScanFrame::Format::blue;
    // Any other frame type is treated as gray.
    default: return ScanFrame::Format::gray;
    }
}

// The index of the scanner's resolution option when it is an active number, else 0.
SANE_Int resolutionOption(SANE_Handle handle, const SANE_Option_Descriptor** descriptor) {
    SANE_Int count = 0;
    // Option 0 holds the number of options, so index 0 is never the resolution and can mean "not
    // found".
    if (sane_control_option(handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD) return 0;
    for (SANE_Int index = 1; index < count; ++index) {
        const SANE_Option_Descriptor* option = sane_get_option_descriptor(handle, index);
        if (!option || !option->name || std::strcmp(option->name, SANE_NAME_SCAN_RESOLUTION) != 0) continue;
        // A resolution option that is inactive or not a number counts as absent.
        if (!SANE_OPTION_IS_ACTIVE(option->cap) || (option->type != SANE_TYPE_INT && option->type != SANE_TYPE_FIXED))
            return 0;
        *descriptor = option;
        return index;
    }
    return 0;
}

// Asks for dpi (or the closest the scanner offers) when it has a settable resolution option.
// Failures keep the scanner's own value.
void preferResolution(SANE_Handle handle, int dpi) {
    const SANE_Option_Descriptor* option = nullptr;
    const SANE_Int index = resolutionOption(handle, &option);
    // A missing or unsettable option leaves the scanner's own resolution.
    if (index == 0 || !SANE_OPTION_IS_SETTABLE(option->cap)) return;
    // FIXED options hold 16.16 fixed point, so 150 dpi is stored as SANE_FIX(150).
    SANE_Word value = option->type == SANE_TYPE_FIXED ? SANE_FIX(dpi) : dpi;
    if (option->constraint_type == SANE_CONSTRAINT_RANGE) {
        // Range example: asking 150 of a 300...1200 range gives 300.
        value = std::clamp(value, option->constraint.range->min, option->constraint.range->max);
    } else if (option->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
        const SANE_Word* list = option->constraint.word_list;
        // list[0] counts the entries after it; an empty list keeps the asked value. Example: {3,
        // 100, 200, 300} with 150 keeps 100, since a tie stays with the earlier entry.
        SANE_Word best = list[0] > 0 ? list[1] : value;
        for (SANE_Word i = 1; i <= list[0]; ++i)
            if (std::abs(list[i] - value) < std::abs(best - value)) best = list[i];
        value = best;
    }
    // The status is ignored; a refused value leaves the scanner's default.
    sane_control_option(handle, index, SANE_ACTION_SET_VALUE, &value, nullptr);
}

// The resolution the scanner scans at, in dots per inch; 0 when it does not say.
double scanResolution(SANE_Handle handle) {
    const SANE_Option_Descriptor* option = nullptr;
    const SANE_Int index = resolutionOption(handle, &option);
    SANE_Word value = 0;
    // Only a one-word option is read into value; any other size reports 0.
    if (index == 0 || option->size != sizeof(SANE_Word) ||
        sane_control_option(handle, index, SANE_ACTION_GET_VALUE, &value, nullptr) != SANE_STATUS_GOOD)
        return 0;
    // FIXED values are converted back from 16.16, so SANE_FIX(150) reads as 150.0.
    return option->type == SANE_TYPE_FIXED ? SANE_UNFIX(value) : double(value);
}

}  // namespace

struct ScannerSession::State {
    QString deviceName;
    int preferredResolution = 0;
    SANE_Handle handle = nullptr;
    // Set by the session's end: running reads stop, pending scans are skipped.
    std::atomic<bool> closed{false};

    // On the scanner thread.
    QImage scan(QString& error) {
        // Starts SANE here too, so scanning works even if fetchDevices never ran.
        const SANE_Status started = ScannerThread::shared().ensureStarted();
        if (started != SANE_STATUS_GOOD) {
            error = statusText(started);
            return {};
        }
        // The device is opened once per session and reused by later scans; the resolution is set
        // only at this open.
        if (!handle) {
            const QByteArray name = deviceName.toLocal8Bit();
            const SANE_Status opened = sane_open(name.constData(), &handle);
            if (opened != SANE_STATUS_GOOD) {
                // Reset so a later scan tries the open again.
                handle = nullptr;
                error = statusText(opened);
                return {};
            }
            preferResolution(handle, preferredResolution);
        }
        QList<ScanFrame> frames;
        SANE_Status status = SANE_STATUS_GOOD;
        // One sane_start per frame: a page comes as one RGB or gray frame or as separate red,
        // green and blue frames, and last_frame ends it.
        for (bool last = false; !last && status == SANE_STATUS_GOOD;) {
            status = sane_start(handle);
            SANE_Parameters parameters{};
            if (status == SANE_STATUS_GOOD) status = sane_get_parameters(handle, &parameters);
            if (status != SANE_STATUS_GOOD) break;
            ScanFrame frame{frameFormat(parameters.format),
                            parameters.bytes_per_line,
                            parameters.pixels_per_line,
                            parameters.lines,
                            parameters.depth,
                            {}};
            // A failed or cancelled read still appends its partial frame, but the status ends the
            // loop and the page is rejected below.
            status = readFrame(frame.data);
            last = parameters.last_frame;
            frames.append(std::move(frame));
        }
        // Every path through the loop ends the scan with a cancel, whether the page finished,
        // failed or was interrupted.
        sane_cancel(handle);
        // Closing outranks every other outcome, so an ended session reports cancellation.
        if (closed) {
            error = statusText(SANE_STATUS_CANCELLED);
            return {};
        }
        if (status != SANE_STATUS_GOOD) {
            error = statusText(status);
            return {};
        }
        QImage page = assembleScanImage(frames);
        if (page.isNull()) {
            // Frames the assembler cannot use are reported as an invalid-argument status.
            error = statusText(SANE_STATUS_INVAL);
            return page;
        }
        // The picture keeps the paper's size: at r = dpi / 72 pixels per point.
        const double dpi = scanResolution(handle);
        // Example: 150 dpi gives a ratio of about 2.08, so a 1275-pixel-wide scan measures 612
        // points, 8.5 inches.
        if (dpi > 0) page.setDevicePixelRatio(dpi / 72.0);
        return page;
    }

    // Reads until the end of the frame. GOOD at the frame's end.
    SANE_Status readFrame(QByteArray& data) {
        QByteArray chunk(kReadChunk, Qt::Uninitialized);
        for (;;) {
            // Checked between chunks, so a closing session stops at the next read.
            if (closed) return SANE_STATUS_CANCELLED;
            SANE_Int length = 0;
            const SANE_Status status =
                sane_read(handle, reinterpret_cast<SANE_Byte*>(chunk.data()), kReadChunk, &length);
            if (status == SANE_STATUS_EOF) return SANE_STATUS_GOOD;
            if (status != SANE_STATUS_GOOD) return status;
            // Only the length sane_read reports is kept; it may be shorter than the chunk.
            data.append(chunk.constData(), length);
        }
    }

    void close() {
        // Runs on the scanner thread after any scans queued before it, which see closed and stop
        // or skip.
        if (handle) sane_close(handle);
        handle = nullptr;
    }
};

QString ScannerDevice::displayName() const {
    const QString title = QStringList{vendor, model}.join(QLatin1Char(' ')).trimmed();
    // Vendor and model joined by a space; when both are empty the SANE name is shown.
    return title.isEmpty() ? name : title;
}

void SaneScanner::fetchDevices(DevicesHandler handler) {
    ScannerThread::shared().run([handler = std::move(handler)] {
        QList<ScannerDevice> devices;
        QString error;
        const SANE_Status started = ScannerThread::shared().ensureStarted();
        const SANE_Device** list = nullptr;
        // SANE_FALSE asks for network devices as well as local ones.
        const SANE_Status status = started == SANE_STATUS_GOOD ? sane_get_devices(&list, SANE_FALSE) : started;
        if (status != SANE_STATUS_GOOD) {
            error = statusText(status);
        } else {
            // The list ends with a null entry and belongs to SANE; its strings are copied into
            // QStrings here.
            for (; list && *list; ++list) {
                const SANE_Device& device = **list;
                devices.append(ScannerDevice{QString::fromLocal8Bit(device.name), QString::fromLocal8Bit(device.vendor),
                                             QString::fromLocal8Bit(device.model),
                                             QString::fromLocal8Bit(device.type)});
            }
        }
        // The handler runs on the main queue on success and failure alike; error stays empty
        // unless the listing failed.
        DispatchQueue::main().async([handler, devices, error] {
            if (handler) handler(devices, error);
        });
    });
}

ScannerSession::ScannerSession(QString deviceName, int preferredResolution)
    : deviceName_(std::move(deviceName)), state_(std::make_shared<State>()) {
    state_->deviceName = deviceName_;
    state_->preferredResolution = preferredResolution;
}

ScannerSession::~ScannerSession() {
    // Set right away on the destroying thread, so a read in progress stops at its next chunk
    // before the queued close runs.
    state_->closed = true;
    // The task holds its own reference to State, which keeps it alive after the session is gone.
    ScannerThread::shared().run([state = state_] { state->close(); });
}

void ScannerSession::scanPage(PageHandler handler) {
    ScannerThread::shared().run([state = state_, handler = std::move(handler)] {
        // A scan queued before the session ended is skipped, and its handler is never called.
        if (state->closed) return;
        QString error;
        const QImage page = state->scan(error);
        DispatchQueue::main().async([state, handler, page, error] {
            // Checked again on the main queue, so a session destroyed after the scan finished
            // still drops the result.
            if (!state->closed && handler) handler(page, error);
        });
    });
}
