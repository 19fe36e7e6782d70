// PDF to photos of 50 pages: the tool's drawing and saving path, side by side with
//   pdftoppm -jpeg -r 144 in.pdf out
// on the same 50-page text PDF (the tool draws at the screen's scale, at least 2: 144 dpi).
// Whole process against whole process: our path runs in a child process of this binary,
// pdftoppm is the command. Times come from Google Benchmark (real time, median of the
// repetitions); at the end the pair is printed with the ratio ours / pdftoppm and the peak memory
// of each (both under GNU time). Our photos go to the photo library of a temporary HOME.
//
// Run: build/bench/bench_pdf_to_photos
// The child mode (`--our-path <pdf>`) is our path alone.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "BenchSupport.h"
#include "pagetools/PageImage.h"
#include "pagetools/PageImagesToPhotos.h"
#include "platform/media/PHPhotoLibrary.h"

namespace {

constexpr int kPages = 50;
const char* const kChildFlag = "--our-path";

// The screen's path: the grid's load, then every page drawn and added to the library.
bool ourPath(const QString& pdf) {
    return writePageImagesToPhotos(loadPageImages(pdf)).isEmpty();
}

QStringList pdftoppmArguments(const QString& pdf, const QString& outputFolder) {
    return {"-jpeg", "-r", "144", pdf, outputFolder + "/page"};
}

void emptyFolder(const QString& path) {
    QDir(path).removeRecursively();
    QDir().mkpath(path);
}

struct Inputs {
    QString pdf;
    QString scratch;
};

Inputs& inputs() {
    static Inputs made;
    return made;
}

void BM_Ours(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        emptyFolder(PHPhotoLibrary::libraryPath());
        state.ResumeTiming();
        if (BenchSupport::runToEnd(QCoreApplication::applicationFilePath(), {kChildFlag, inputs().pdf}) != 0)
            state.SkipWithError("a page was not saved");
    }
    state.counters["photos"] = double(QDir(PHPhotoLibrary::libraryPath()).entryList(QDir::Files).size());
}

void BM_Pdftoppm(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        emptyFolder(inputs().scratch);
        state.ResumeTiming();
        if (BenchSupport::runToEnd("pdftoppm", pdftoppmArguments(inputs().pdf, inputs().scratch)) != 0)
            state.SkipWithError("pdftoppm failed");
    }
    state.counters["photos"] = double(QDir(inputs().scratch).entryList(QDir::Files).size());
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Our path in a process of its own keeps the parent's HOME.
    const bool child = argc == 3 && qstrcmp(argv[1], kChildFlag) == 0;
    QTemporaryDir home;
    if (!child) {
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit());
    }
    QGuiApplication app(argc, argv);
    if (child) return ourPath(QString::fromLocal8Bit(argv[2])) ? 0 : 1;

    QTemporaryDir work;
    inputs().pdf = work.filePath("fifty.pdf");
    inputs().scratch = work.filePath("pdftoppm");
    BenchSupport::writeSamplePdf(inputs().pdf, kPages, 40);

    benchmark::RegisterBenchmark("Ours", BM_Ours)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5)
        ->Iterations(1);
    benchmark::RegisterBenchmark("Pdftoppm", BM_Pdftoppm)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5)
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    BenchSupport::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    emptyFolder(PHPhotoLibrary::libraryPath());
    emptyFolder(inputs().scratch);
    const QString report = work.filePath("peak.txt");
    const long ourPeak =
        BenchSupport::peakMemoryOf(report, QCoreApplication::applicationFilePath(), {kChildFlag, inputs().pdf});
    const long referencePeak =
        BenchSupport::peakMemoryOf(report, "pdftoppm", pdftoppmArguments(inputs().pdf, inputs().scratch));
    const double ours = reporter.millis.value("Ours");
    const double reference = reporter.millis.value("Pdftoppm");
    std::printf(
        "\n%d pages to photos: ours %.1f ms, pdftoppm %.1f ms, ratio %.2f; peak memory ours %.1f MiB, pdftoppm %.1f "
        "MiB\n",
        kPages, ours, reference, reference > 0 ? ours / reference : 0.0, ourPeak / 1024.0, referencePeak / 1024.0);
    return 0;
}
