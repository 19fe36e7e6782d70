// Launching the app: the real `tavrick` executable runs in a child process with a private HOME
// and XDG_DATA_HOME and its --measure-launch switch; we take the time to its first frame and to a
// fully read list (every row with its page count and thumbnail), the processor time of the app
// and its helpers together (wait4), and its peak memory. Side by side, whole process against
// whole process: pdftoppm making the same first-page thumbnails and `qpdf --show-npages` reading
// the same page counts, one process per document, as a desktop tool would.
//
//  - first frame over 300 documents of 500 pages whose thumbnails are all missing;
//  - cold launch over 1,000 ten-page documents (no thumbnails, nothing known): processor time
//    against pdftoppm;
//  - warm launch over the same folder (a launch before it read everything): time to the whole
//    list and processor time against the qpdf loop;
//  - eight decompression bombs and one normal document: the app and its helpers together, at
//    their peak, and the rows listed.
//
// Run: build/bench/bench_launch  (TAVRICK_EXECUTABLE overrides where the app is looked for).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "../tests/platform/pdf/HostilePDFs.h"
#include "BenchSupport.h"
#include "documents/LocalFileManager.h"
#include "platform/foundation/URL.h"

namespace {

using BenchSupport::ChildRun;
using BenchSupport::runChild;

// A private home whose app folder holds `documents` copies of one document of `pages` pages, and
// `bombs` decompression bombs.
class LaunchHome {
public:
    LaunchHome(int documents, int pages, int bombs = 0) {
        activate();
        folder_ = urlPath(LocalFileManager().rootFolderURL());
        const QString sample = home_.filePath("sample.pdf");
        BenchSupport::writeSamplePdf(sample, pages, 6);
        for (int i = 0; i < documents; ++i)
            QFile::copy(sample, folder_ + QStringLiteral("/Report %1.pdf").arg(i, 4, 10, QLatin1Char('0')));
        const QByteArray bomb = bombs > 0 ? HostilePDFs::objectStreamBomb(4096) : QByteArray();
        for (int i = 0; i < bombs; ++i) {
            QFile file(folder_ + QStringLiteral("/Bomb %1.pdf").arg(i));
            if (file.open(QIODevice::WriteOnly)) file.write(bomb);
        }
        thumbnails_ = home_.filePath("reference");
    }
    // Makes this home the one a child process sees.
    void activate() const {
        qputenv("HOME", home_.path().toUtf8());
        qputenv("XDG_DATA_HOME", home_.filePath("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", home_.filePath("config").toUtf8());
        qputenv("XDG_CACHE_HOME", home_.filePath("cache").toUtf8());
    }
    QStringList documents() const {
        QStringList paths;
        for (const QString& name : QDir(folder_).entryList({"*.pdf"}, QDir::Files)) paths << folder_ + '/' + name;
        return paths;
    }
    // Thumbnails and everything known of the documents go: the next launch is a cold one.
    void forget() const {
        QDir(folder_ + QStringLiteral("/.TavrickThumbs")).removeRecursively();
        QDir(thumbnails_).removeRecursively();
        QDir().mkpath(thumbnails_);
    }
    QString thumbnailFor(int index) const { return thumbnails_ + QStringLiteral("/%1").arg(index); }

private:
    QTemporaryDir home_;
    QString folder_;
    QString thumbnails_;
};

LaunchHome& largeDocuments() {
    static LaunchHome instance(300, 500);
    return instance;
}

LaunchHome& tenPageDocuments() {
    static LaunchHome instance(1000, 10);
    return instance;
}

LaunchHome& bombs() {
    static LaunchHome instance(1, 10, 8);
    return instance;
}

QString tavrickExecutable() {
    const QByteArray configured = qgetenv("TAVRICK_EXECUTABLE");
    if (!configured.isEmpty()) return QString::fromLocal8Bit(configured);
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../tavrick"));
}

// Figures by name, printed together at the end.
std::map<std::string, double> figures;

// Runs the app in `home` until it has listed its folder; a cold launch when `cold`.
ChildRun runApp(const LaunchHome& home, bool cold, bool sampleTree = false) {
    home.activate();
    if (cold) home.forget();
    return runChild(tavrickExecutable(), {QStringLiteral("--measure-launch")}, sampleTree);
}

// One measured launch; false with the error set when the app did not list its folder.
bool launch(benchmark::State& state, const LaunchHome& home, bool cold, ChildRun& run, bool sampleTree = false) {
    state.PauseTiming();
    home.activate();
    if (cold) home.forget();
    state.ResumeTiming();
    run = runApp(home, false, sampleTree);
    if (!run.ok || run.listedMs == 0) {
        state.SkipWithError("the app did not finish its launch");
        return false;
    }
    state.SetIterationTime(run.listedMs / 1000.0);
    return true;
}

void BM_FirstFrame300LargeDocuments(benchmark::State& state) {
    largeDocuments();
    double firstFrame = 0, listed = 0;
    for (auto _ : state) {
        ChildRun run;
        if (!launch(state, largeDocuments(), true, run)) return;
        firstFrame = std::max(firstFrame, run.firstFrameMs);
        listed = std::max(listed, run.listedMs);
    }
    state.counters["first_frame_ms_max"] = firstFrame;
    state.counters["listed_ms_max"] = listed;
    figures["first frame, 300 x 500 pages (ms, worst)"] = firstFrame;
}
BENCHMARK(BM_FirstFrame300LargeDocuments)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_ColdLaunch1000Documents(benchmark::State& state) {
    tenPageDocuments();
    double cpu = 0, listed = 0, peak = 0;
    for (auto _ : state) {
        ChildRun run;
        if (!launch(state, tenPageDocuments(), true, run)) return;
        cpu = std::max(cpu, run.cpuSeconds);
        listed = std::max(listed, run.listedMs);
        peak = std::max(peak, run.peakMB);
    }
    state.counters["cpu_s"] = cpu;
    state.counters["listed_ms"] = listed;
    figures["cold launch, 1000 docs: app + helpers CPU (s)"] = cpu;
    figures["cold launch, 1000 docs: whole list (ms)"] = listed;
    figures["cold launch, 1000 docs: app peak (MB)"] = peak;
}
BENCHMARK(BM_ColdLaunch1000Documents)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

void BM_PdftoppmThumbnails1000Documents(benchmark::State& state) {
    const QStringList documents = tenPageDocuments().documents();
    double cpu = 0, peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tenPageDocuments().forget();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        double total = 0;
        for (int i = 0; i < documents.size(); ++i) {
            const ChildRun run = runChild(QStringLiteral("/usr/bin/pdftoppm"),
                                          {"-f", "1", "-l", "1", "-scale-to", "240", "-jpeg", "-singlefile",
                                           documents[i], tenPageDocuments().thumbnailFor(i)});
            if (!run.ok) {
                state.SkipWithError("pdftoppm failed");
                return;
            }
            total += run.cpuSeconds;
            peak = std::max(peak, run.peakMB);
        }
        cpu = std::max(cpu, total);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    state.counters["cpu_s"] = cpu;
    figures["cold launch, 1000 docs: pdftoppm CPU (s)"] = cpu;
    figures["cold launch, 1000 docs: pdftoppm peak (MB)"] = peak;
}
BENCHMARK(BM_PdftoppmThumbnails1000Documents)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_WarmLaunch1000Documents(benchmark::State& state) {
    // A first launch reads everything; the measured ones find it all known.
    ChildRun run = runApp(tenPageDocuments(), true);
    double cpu = 0, listed = 0, peak = 0;
    for (auto _ : state) {
        if (!launch(state, tenPageDocuments(), false, run)) return;
        if (run.rows != 1000) {
            state.SkipWithError("not every row showed its page count");
            return;
        }
        cpu = std::max(cpu, run.cpuSeconds);
        listed = std::max(listed, run.listedMs);
        peak = std::max(peak, run.peakMB);
    }
    state.counters["cpu_s"] = cpu;
    state.counters["listed_ms"] = listed;
    figures["warm launch, 1000 docs: whole list (ms, worst)"] = listed;
    figures["warm launch, 1000 docs: app CPU (s, worst)"] = cpu;
    figures["warm launch, 1000 docs: app peak (MB)"] = peak;
}
BENCHMARK(BM_WarmLaunch1000Documents)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_QpdfPageCounts1000Documents(benchmark::State& state) {
    const QStringList documents = tenPageDocuments().documents();
    double cpu = 0, wall = 0, peak = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        double total = 0;
        for (const QString& document : documents) {
            const ChildRun run = runChild(QStringLiteral("/usr/bin/qpdf"), {"--show-npages", document});
            if (!run.ok) {
                state.SkipWithError("qpdf failed");
                return;
            }
            total += run.cpuSeconds;
            peak = std::max(peak, run.peakMB);
        }
        cpu = std::max(cpu, total);
        wall = std::max(wall, clock.nsecsElapsed() / 1e6);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    state.counters["cpu_s"] = cpu;
    figures["warm launch, 1000 docs: qpdf loop (ms)"] = wall;
    figures["warm launch, 1000 docs: qpdf loop CPU (s)"] = cpu;
    figures["warm launch, 1000 docs: qpdf peak (MB)"] = peak;
}
BENCHMARK(BM_QpdfPageCounts1000Documents)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_EightBombsAndOneDocument(benchmark::State& state) {
    bombs();
    double together = 0, listed = 0;
    for (auto _ : state) {
        ChildRun run;
        if (!launch(state, bombs(), true, run, true)) return;
        if (run.rows != 9) {
            state.SkipWithError("not every row was listed");
            return;
        }
        together = std::max(together, run.treePeakMB);
        listed = std::max(listed, run.listedMs);
    }
    state.counters["app_and_helpers_peak_MB"] = together;
    figures["8 bombs + 1 doc: app and helpers together, peak (MB)"] = together;
    figures["8 bombs + 1 doc: all nine rows listed (ms)"] = listed;
}
BENCHMARK(BM_EightBombsAndOneDocument)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void printRatio(const char* what, const std::string& ours, const std::string& reference) {
    if (figures.count(ours) && figures.count(reference) && figures[reference] > 0)
        std::printf("%s: %.2f\n", what, figures[ours] / figures[reference]);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tavrick"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tavrick"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [name, value] : figures) std::printf("%s: %.2f\n", name.c_str(), value);
    printRatio("cold launch CPU, app + helpers / pdftoppm", "cold launch, 1000 docs: app + helpers CPU (s)",
               "cold launch, 1000 docs: pdftoppm CPU (s)");
    printRatio("warm launch CPU, app / qpdf loop", "warm launch, 1000 docs: app CPU (s, worst)",
               "warm launch, 1000 docs: qpdf loop CPU (s)");
    printRatio("warm launch time, app / qpdf loop", "warm launch, 1000 docs: whole list (ms, worst)",
               "warm launch, 1000 docs: qpdf loop (ms)");
    return 0;
}
