// Launching the app over 300 documents of 500 pages whose thumbnails are all missing: the real
// `tavrick` executable runs in a child process with a private HOME and XDG_DATA_HOME and its
// --measure-launch switch; we take the time to its first frame and to a fully read list (page
// counts and thumbnails), and its peak memory from wait4. Side by side: pdftoppm making the same
// 300 first-page thumbnails, one process per document, as a desktop thumbnailer would.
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

#include "BenchSupport.h"
#include "documents/LocalFileManager.h"
#include "platform/foundation/URL.h"

namespace {

using BenchSupport::ChildRun;
using BenchSupport::runChild;

constexpr int kDocuments = 300;
constexpr int kPagesPerDocument = 500;

// A private home whose app folder holds kDocuments copies of one 500-page document.
class LaunchHome {
public:
    LaunchHome() {
        qputenv("HOME", home_.path().toUtf8());
        qputenv("XDG_DATA_HOME", home_.filePath("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", home_.filePath("config").toUtf8());
        qputenv("XDG_CACHE_HOME", home_.filePath("cache").toUtf8());
        folder_ = urlPath(LocalFileManager().rootFolderURL());
        const QString sample = home_.filePath("sample.pdf");
        BenchSupport::writeSamplePdf(sample, kPagesPerDocument, 6);
        for (int i = 0; i < kDocuments; ++i) {
            QFile::copy(sample, folder_ + QStringLiteral("/Report %1.pdf").arg(i, 3, 10, QLatin1Char('0')));
        }
        thumbnails_ = home_.filePath("pdftoppm");
    }
    const QString& folder() const { return folder_; }
    QStringList documents() const {
        QStringList paths;
        for (const QString& name : QDir(folder_).entryList({"*.pdf"}, QDir::Files)) paths << folder_ + '/' + name;
        return paths;
    }
    void removeThumbnails() const {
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

LaunchHome& home() {
    static LaunchHome instance;
    return instance;
}

QString tavrickExecutable() {
    const QByteArray configured = qgetenv("TAVRICK_EXECUTABLE");
    if (!configured.isEmpty()) return QString::fromLocal8Bit(configured);
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../tavrick"));
}

struct Figures {
    double appListedMs = 0;
    double appPeakMB = 0;
    double referenceMs = 0;
    double referencePeakMB = 0;
};
Figures figures;

void BM_AppLaunchWithoutThumbnails(benchmark::State& state) {
    home();
    const QString program = tavrickExecutable();
    const QStringList arguments{QStringLiteral("--measure-launch")};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    double firstFrame = 0, listed = 0, peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        home().removeThumbnails();
        state.ResumeTiming();
        const ChildRun run = runChild(program, arguments);
        if (!run.ok || run.listedMs == 0) {
            state.SkipWithError("the app did not finish its launch");
            return;
        }
        firstFrame = std::max(firstFrame, run.firstFrameMs);
        listed = std::max(listed, run.listedMs);
        peak = std::max(peak, run.peakMB);
        state.SetIterationTime(run.listedMs / 1000.0);
    }
    state.counters["first_frame_ms_max"] = firstFrame;
    state.counters["listed_ms_max"] = listed;
    state.counters["peak_MB"] = peak;
    figures.appListedMs = listed;
    figures.appPeakMB = peak;
}
BENCHMARK(BM_AppLaunchWithoutThumbnails)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_PdftoppmThumbnails(benchmark::State& state) {
    const QStringList documents = home().documents();
    double peak = 0, total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        home().removeThumbnails();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < documents.size(); ++i) {
            const ChildRun run =
                runChild(QStringLiteral("/usr/bin/pdftoppm"), {"-f", "1", "-l", "1", "-scale-to", "240", "-jpeg",
                                                               "-singlefile", documents[i], home().thumbnailFor(i)});
            if (!run.ok) {
                state.SkipWithError("pdftoppm failed");
                return;
            }
            peak = std::max(peak, run.peakMB);
        }
        total = std::max(total, clock.nsecsElapsed() / 1e6);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    state.counters["peak_MB"] = peak;
    figures.referenceMs = total;
    figures.referencePeakMB = peak;
}
BENCHMARK(BM_PdftoppmThumbnails)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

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
    if (figures.appListedMs > 0 && figures.referenceMs > 0) {
        std::printf(
            "whole list read (app) / 300 thumbnails (pdftoppm): %.2f; peak memory app %.0f MB, pdftoppm %.0f MB\n",
            figures.appListedMs / figures.referenceMs, figures.appPeakMB, figures.referencePeakMB);
    }
    return 0;
}
