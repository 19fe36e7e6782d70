/*
 * Sends a PDF to CUPS as a single job over a connection opened for each call. The request becomes
 * a CUPS option list, a job is created, the file is streamed to it in 64 KiB chunks as its one
 * document, and the document is finished. Any failure after the job exists cancels the job.
 * acceptsPDF asks the same scheduler whether a named destination supports the PDF document format.
 */
#include "platform/pdfview/CupsPrintJob.h"

#include <cups/cups.h>

#include <QByteArray>
#include <QFile>

namespace {

constexpr int kConnectTimeoutMs = 30000;
constexpr double kStallTimeoutSeconds = 60.0;

// A connection of our own to the scheduler, closed when it goes out of scope.
class SchedulerConnection {
public:
    // A blocking connection (the 1) that waits at most 30 s to connect; a null handle means the
    // scheduler could not be reached.
    SchedulerConnection()
        : http_(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectTimeoutMs,
                             nullptr)) {
        // Returning 0 from the callback abandons the request instead of waiting again.
        if (http_)
            httpSetTimeout(
                http_, kStallTimeoutSeconds, [](http_t*, void*) { return 0; }, nullptr);
    }
    ~SchedulerConnection() {
        if (http_) httpClose(http_);
    }
    // Not copyable, since two copies would both close the same handle.
    SchedulerConnection(const SchedulerConnection&) = delete;
    SchedulerConnection& operator=(const SchedulerConnection&) = delete;
    http_t* get() const { return http_; }

private:
    http_t* http_;
};

// The options as CUPS takes them, freed when it goes out of scope.
class JobOptions {
public:
    explicit JobOptions(const PrintRequest& request) {
        // At least one copy: a request of 0 or less sends "1".
        add("copies", QByteArray::number(std::max(1, request.copies)));
        add("collate", request.collate ? "true" : "false");
        add("print-color-mode", request.grayscale ? "monochrome" : "color");
        switch (request.sides) {
        case PrintRequest::Sides::oneSided: add("sides", "one-sided"); break;
        case PrintRequest::Sides::longEdge: add("sides", "two-sided-long-edge"); break;
        case PrintRequest::Sides::shortEdge: add("sides", "two-sided-short-edge"); break;
        }
        // With no media named, the option is left out.
        if (!request.media.isEmpty()) add("media", request.media.toUtf8());
    }
    ~JobOptions() { cupsFreeOptions(count_, options_); }
    JobOptions(const JobOptions&) = delete;
    JobOptions& operator=(const JobOptions&) = delete;
    int count() const { return count_; }
    cups_option_t* options() const { return options_; }

private:
    void add(const char* name, const QByteArray& value) {
        // cupsAddOption returns the new count and may move the array, so both are updated
        // together.
        count_ = cupsAddOption(name, value.constData(), count_, &options_);
    }

    int count_ = 0;
    cups_option_t* options_ = nullptr;
};

QString lastCupsError() {
    return QString::fromUtf8(cupsLastErrorString());
}

}  // namespace

bool CupsPrintJob::acceptsPDF(const QString& printerName) {
    if (printerName.isEmpty()) return false;
    SchedulerConnection connection;
    if (!connection.get()) return false;
    const QByteArray name = printerName.toUtf8();
    // cupsGetNamedDest gives one destination, hence the count of 1 when it is freed.
    cups_dest_t* dest = cupsGetNamedDest(connection.get(), name.constData(), nullptr);
    if (!dest) return false;
    bool accepts = false;
    if (cups_dinfo_t* info = cupsCopyDestInfo(connection.get(), dest)) {
        accepts = cupsCheckDestSupported(connection.get(), dest, info, "document-format", CUPS_FORMAT_PDF) != 0;
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return accepts;
}

CupsPrintJob::Outcome CupsPrintJob::send(const QString& pdfPath, const PrintRequest& request) {
    Outcome outcome;
    QFile file(pdfPath);
    if (!file.open(QIODevice::ReadOnly)) {
        outcome.reason = file.errorString();
        return outcome;
    }
    SchedulerConnection connection;
    if (!connection.get()) {
        outcome.reason = lastCupsError();
        return outcome;
    }
    const QByteArray printer = request.printerName.toUtf8();
    const QByteArray title = request.jobName.toUtf8();
    const JobOptions options(request);
    const int jobId =
        cupsCreateJob(connection.get(), printer.constData(), title.constData(), options.count(), options.options());
    // A job id of 0 means the job could not be created.
    if (jobId <= 0) {
        outcome.reason = lastCupsError();
        return outcome;
    }
    // The final 1 marks this as the job's last document.
    if (cupsStartDocument(connection.get(), printer.constData(), jobId, title.constData(), CUPS_FORMAT_PDF, 1) !=
        HTTP_STATUS_CONTINUE) {
        outcome.reason = lastCupsError();
        cupsCancelJob2(connection.get(), printer.constData(), jobId, 0);
        return outcome;
    }
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    bool written = true;
    while (written && !file.atEnd()) {
        const qint64 read = file.read(chunk.data(), chunk.size());
        // A read error stops the upload; readAll below is then false.
        if (read < 0) break;
        written = cupsWriteRequestData(connection.get(), chunk.constData(), size_t(read)) == HTTP_STATUS_CONTINUE;
    }
    const bool readAll = file.atEnd() && file.error() == QFileDevice::NoError;
    // The document is finished in every case, so the check below also sees the scheduler's status.
    const ipp_status_t status = cupsFinishDocument(connection.get(), printer.constData());
    // Statuses up to ok-conflicting count as success. The reason comes from the file when it was
    // not read to its end, otherwise from CUPS.
    if (!written || !readAll || status > IPP_STATUS_OK_CONFLICTING) {
        outcome.reason = !readAll ? file.errorString() : lastCupsError();
        cupsCancelJob2(connection.get(), printer.constData(), jobId, 0);
        return outcome;
    }
    outcome.sent = true;
    outcome.jobId = jobId;
    return outcome;
}
