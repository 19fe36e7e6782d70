// The open budget on a folder of hostile PDFs among normal ones: every file is probed as the
// document list probes it (page count and a 120 x 240 first-page thumbnail, in the helper
// process), and the same work is done by the reference tools, qpdf (page count) and pdftoppm
// (first page scaled to 240), each under the same time limit. Printed per file: our time and the
// helper's peak memory, the reference's time and peak memory, their ratio, and whether any probe
// took longer than its budget. Also the cost of opening a 100,000-kid page tree in-process.
//
// The files stay in <temp>/tavrick-bench-hostile/ for timing other tools on them.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSaveFile>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <thread>

#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFFileProbe.h"
#include "platform/pdf/PDFOpenBudget.h"
#include "platform/pdf/PDFProbeProcess.h"
#include "tests/platform/pdf/HostilePDFs.h"

namespace {

struct Fixture {
    const char* name;
    QByteArray bytes;
};

QString folder() {
    return QDir::temp().filePath("tavrick-bench-hostile");
}

const QList<Fixture>& fixtures() {
    static const QList<Fixture> all{{"normal-10-pages", PDFFixtures::textPDF(QStringList(10, "A page of text"))},
                                    {"deep-1025", HostilePDFs::deepPageTree(1025)},
                                    {"deep-20000", HostilePDFs::deepPageTree(20000)},
                                    {"cycle", HostilePDFs::cyclicPageTree()},
                                    {"slow-to-draw", HostilePDFs::slowToDraw()},
                                    {"kids-100000", HostilePDFs::widePageTree(100000)},
                                    {"page-listed-100000-times", HostilePDFs::pageListedTimes(100000)},
                                    {"normal-1-page", PDFFixtures::textPDF({"One page"})}};
    return all;
}

QString pathOf(const Fixture& fixture) {
    return folder() + '/' + fixture.name + ".pdf";
}

void writeFixtures() {
    QDir().mkpath(folder());
    for (const Fixture& fixture : fixtures()) {
        QSaveFile file(pathOf(fixture));
        file.open(QIODevice::WriteOnly);
        file.write(fixture.bytes);
        file.commit();
    }
}

const char* statusName(PDFFileSummary::Status status) {
    switch (status) {
    case PDFFileSummary::Status::readable: return "readable";
    case PDFFileSummary::Status::needsPassword: return "needsPassword";
    case PDFFileSummary::Status::unreadable: return "unreadable";
    case PDFFileSummary::Status::overBudget: return "overBudget";
    }
    return "?";
}

struct ChildRun {
    double seconds = 0;
    long peakKB = 0;
    bool killed = false;
};

// Runs a command with its output thrown away, killed at `limitSeconds`, and its own peak memory
// (measured by /usr/bin/time: a child of this process would count this process's memory too).
ChildRun runChild(const QStringList& command, double limitSeconds) {
    const QString memoryReport = QDir::temp().filePath("tavrick-bench-hostile-peak");
    QFile::remove(memoryReport);
    QList<QByteArray> encoded{"/usr/bin/time", "-f", "%M", "-o", memoryReport.toLocal8Bit()};
    for (const QString& part : command) encoded << part.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& part : encoded) argv.push_back(part.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    QElapsedTimer timer;
    timer.start();
    pid_t child = 0;
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    const int spawned = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) return {};
    ChildRun run;
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, WNOHANG, &usage) == 0) {
        if (timer.elapsed() > limitSeconds * 1000) {
            kill(-child, SIGKILL);  // its process group: /usr/bin/time and the command
            wait4(child, &status, 0, &usage);
            run.killed = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    run.seconds = timer.elapsed() / 1000.0;
    QFile report(memoryReport);
    if (report.open(QIODevice::ReadOnly)) run.peakKB = report.readAll().trimmed().split('\n').last().toLong();
    return run;
}

// probePDFFile as the list calls it, with nothing remembered from an earlier run.
void BM_ProbeFile(benchmark::State& state, const Fixture* fixture) {
    const QString path = pathOf(*fixture);
    PDFFileSummary summary;
    for (auto _ : state) {
        PDFOpenBudget::setTimeLimit(defaultPDFOpenTimeLimit);  // forgets earlier verdicts
        summary = probePDFFile(path, QSize(120, 240));
    }
    state.SetLabel(statusName(summary.status));
    state.counters["pages"] = summary.pageCount;
}

void compareWithReferenceTools() {
    const double budget = PDFOpenBudget::timeLimit().count() / 1000.0;
    std::printf("\n%-26s %-12s %9s %10s | %9s %10s %-8s | %6s\n", "file", "status", "ours s", "ours MB", "ref s",
                "ref MB", "ref", "ratio");
    bool withinBudget = true;
    for (const Fixture& fixture : fixtures()) {
        const QString path = pathOf(fixture);
        PDFOpenBudget::setTimeLimit(PDFOpenBudget::timeLimit());
        QElapsedTimer timer;
        timer.start();
        const PDFFileSummary summary = probePDFFile(path, QSize(120, 240));
        const double ours = timer.elapsed() / 1000.0;
        // A little over the budget is the helper's start and its kill.
        withinBudget = withinBudget && ours <= budget + 0.5;
        const ChildRun helper = runChild(
            {pdfProbeExecutable(), "--thumbnail", "120", "240", "--cpu-seconds", QString::number(int(budget)), path},
            budget);
        const ChildRun pages = runChild({"qpdf", "--show-npages", path}, budget);
        const ChildRun drawing = runChild({"pdftoppm", "-png", "-singlefile", "-f", "1", "-l", "1", "-scale-to", "240",
                                           path, QDir::temp().filePath("tavrick-bench-hostile-ref")},
                                          budget);
        const double reference = pages.seconds + drawing.seconds;
        const char* referenceEnd = pages.killed || drawing.killed ? "killed" : "done";
        std::printf("%-26s %-12s %9.3f %10.1f | %9.3f %10.1f %-8s | %6.2f\n", fixture.name, statusName(summary.status),
                    ours, helper.peakKB / 1024.0, reference, std::max(pages.peakKB, drawing.peakKB) / 1024.0,
                    referenceEnd, ours / reference);
    }
    std::printf("every probe within its budget (%.1f s): %s\n", budget, withinBudget ? "yes" : "NO");
}

// Peak memory of this process for one in-process open of the 100,000-kid tree (the helper's
// check runs first, in its own process).
void reportInProcessOpenOfWideTree() {
    const Fixture& wide = fixtures()[5];
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    QElapsedTimer timer;
    timer.start();
    auto document = PDFDocument::fromPath(pathOf(wide));
    const double seconds = timer.elapsed() / 1000.0;
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    const ChildRun reference = runChild({"qpdf", "--show-npages", pathOf(wide)}, 30);
    std::printf(
        "in-process open of %s: %d pages, %.3f s, peak memory of this process %.1f MB "
        "-> %.1f MB; qpdf --show-npages %.3f s, %.1f MB\n",
        wide.name, document ? document->pageCount() : 0, seconds, before.ru_maxrss / 1024.0, after.ru_maxrss / 1024.0,
        reference.seconds, reference.peakKB / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    writeFixtures();
    reportInProcessOpenOfWideTree();
    for (const Fixture& fixture : fixtures())
        benchmark::RegisterBenchmark((std::string("BM_ProbeFile/") + fixture.name).c_str(), BM_ProbeFile, &fixture)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    compareWithReferenceTools();
    return 0;
}
