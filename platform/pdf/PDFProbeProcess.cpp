#include "platform/pdf/PDFProbeProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <mutex>

#include "platform/foundation/Console.h"
#include "platform/pdf/PDFOpenBudget.h"
#include "platform/pdf/PDFProbeProtocol.h"

namespace {

constexpr const char* executableName = "tavrick-pdf-probe";
// A thumbnail's PNG and the answer line are far below this; more is no answer of the helper.
constexpr qint64 maximumAnswerBytes = 32 << 20;

void reportMissingHelperOnce(const QString& path) {
    static std::once_flag reported;
    std::call_once(reported, [&] { Console::print(QStringLiteral("PDF check helper cannot be started: ") + path); });
}

PDFFileSummary statusOnly(PDFFileSummary::Status status) {
    PDFFileSummary summary;
    summary.status = status;
    return summary;
}

std::optional<PDFFileSummary> run(QStringList arguments, const QByteArray* input, const QSize& thumbnailSize) {
    const auto limit = PDFOpenBudget::timeLimit();
    QDeadlineTimer deadline(limit.count());
    // The helper's processor time: the wall-clock limit, rounded up to whole seconds.
    const long long cpuSeconds = (limit.count() + 999) / 1000;
    arguments.prepend(QString::number(cpuSeconds));
    arguments.prepend(QStringLiteral("--cpu-seconds"));
    if (!thumbnailSize.isEmpty()) {
        arguments.prepend(QString::number(thumbnailSize.height()));
        arguments.prepend(QString::number(thumbnailSize.width()));
        arguments.prepend(QStringLiteral("--thumbnail"));
    }

    const auto remaining = [&] { return int(qMax<qint64>(1, deadline.remainingTime())); };
    QProcess helper;
    helper.setProcessChannelMode(QProcess::SeparateChannels);
    helper.setStandardErrorFile(QProcess::nullDevice());
    if (!input) helper.setStandardInputFile(QProcess::nullDevice());
    const QString program = pdfProbeExecutable();
    helper.start(program, arguments, QIODevice::ReadWrite);
    if (!helper.waitForStarted(remaining())) {
        reportMissingHelperOnce(program);
        return std::nullopt;
    }
    const auto overBudget = [&]() -> std::optional<PDFFileSummary> {
        helper.kill();
        helper.waitForFinished(-1);
        return statusOnly(PDFFileSummary::Status::overBudget);
    };
    if (input) {
        helper.write(*input);
        while (helper.bytesToWrite() > 0) {
            if (deadline.hasExpired()) return overBudget();
            if (!helper.waitForBytesWritten(remaining()) && helper.state() != QProcess::Running) break;
        }
        helper.closeWriteChannel();
    }
    QByteArray answer;
    for (;;) {
        if (deadline.hasExpired()) return overBudget();
        const bool readMore = helper.waitForReadyRead(remaining());
        answer += helper.readAllStandardOutput();
        if (answer.size() > maximumAnswerBytes) {
            helper.kill();
            helper.waitForFinished(-1);
            return statusOnly(PDFFileSummary::Status::unreadable);
        }
        if (readMore) continue;
        if (helper.state() == QProcess::NotRunning) break;
        // Its output is closed (or the wait ran out): what is left is waiting for its end.
        if (!helper.waitForFinished(remaining())) return overBudget();
        answer += helper.readAllStandardOutput();
        break;
    }
    if (helper.exitStatus() == QProcess::CrashExit) {
        // Out of processor time (SIGXCPU) is the budget; any other crash is the file's fault.
        const bool outOfTime = helper.exitCode() == SIGXCPU || helper.exitCode() == SIGKILL;
        return statusOnly(outOfTime ? PDFFileSummary::Status::overBudget : PDFFileSummary::Status::unreadable);
    }
    return PDFProbeProtocol::decode(answer, thumbnailSize);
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

std::optional<PDFFileSummary> runPDFProbe(const QString& path, const QSize& thumbnailSize) {
    return run({QStringLiteral("--"), path}, nullptr, thumbnailSize);
}

std::optional<PDFFileSummary> runPDFProbeOnData(const QByteArray& bytes, const std::optional<QString>& password) {
    if (!password) return run({QStringLiteral("-")}, &bytes, {});
    const QByteArray typed = password->toUtf8();
    const QByteArray input = QByteArray::number(typed.size()) + '\n' + typed + bytes;
    return run({QStringLiteral("--password-on-stdin"), QStringLiteral("-")}, &input, {});
}
