// Picking one 256 MB PDF for a tool: the picker's private copy, the copy into the Documents
// directory (the file's own earlier copy is replaced), the private copy removed; side by side
// with `cp` of the same file (timed through GNU time, for its peak memory). Prints the ratio of
// the medians and the peak memory of each.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "documents/PickedFileCopy.h"
#include "platform/foundation/URL.h"
#include "platform/ui/UIDocumentPickerViewController.h"

namespace {

constexpr qint64 kMegabytes = 256;

struct Sample {
    QTemporaryDir dir;
    QString path = dir.filePath("Large scan.pdf");
    Sample() {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return;
        file.write("%PDF-1.7\n");
        QByteArray block(1 << 20, 'x');
        for (qint64 i = 0; i < kMegabytes; ++i) file.write(block);
    }
};

Sample& sample() {
    static Sample instance;
    return instance;
}

struct CopyingDelegate : UIDocumentPickerDelegate {
    bool copied = false;
    void documentPickerDidPickDocumentsAtURLs(UIDocumentPickerViewController*, const QList<QUrl>& urls) override {
        copied = !copyPickedFileToDocuments(urls.first()).isEmpty();
    }
};

double ownPeakMegabytes() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

double pickOnce() {
    CopyingDelegate delegate;
    UIDocumentPickerViewController picker({UTType::pdf}, UIDocumentPickerMode::importCopy);
    picker.setDelegate(&delegate);
    QElapsedTimer timer;
    timer.start();
    picker.pickDocumentsAtURLs({fileURLWithPath(sample().path)});
    const double seconds = timer.nsecsElapsed() / 1e9;
    return delegate.copied ? seconds : -1;
}

// cp's own peak memory, in MB, as GNU time reports it (a child's figure would include the
// memory of the process it was forked from).
double cpPeakMegabytes = 0;

double cpOnce() {
    const QString target = sample().dir.filePath("cp target.pdf");
    QFile::remove(target);
    QProcess cp;
    QElapsedTimer timer;
    timer.start();
    cp.start(QStringLiteral("/usr/bin/time"), {"-f", "%M", "cp", sample().path, target});
    if (!cp.waitForFinished(-1) || cp.exitCode() != 0) return -1;
    const double seconds = timer.nsecsElapsed() / 1e9;
    cpPeakMegabytes = std::max(cpPeakMegabytes, cp.readAllStandardError().trimmed().toDouble() / 1024.0);
    return seconds;
}

void BM_PickImportVersusCp(benchmark::State& state) {
    QList<double> ours;
    QList<double> cp;
    for (auto _ : state) {
        const double pick = pickOnce();
        const double copy = cpOnce();
        if (pick < 0 || copy < 0) {
            state.SkipWithError("a copy failed");
            return;
        }
        ours << pick;
        cp << copy;
        state.SetIterationTime(pick);
    }
    std::sort(ours.begin(), ours.end());
    std::sort(cp.begin(), cp.end());
    const double oursMedian = ours.at(ours.size() / 2);
    const double cpMedian = cp.at(cp.size() / 2);
    state.counters["ours_s"] = oursMedian;
    state.counters["cp_s"] = cpMedian;
    state.counters["ratio"] = oursMedian / cpMedian;
    state.counters["ours_peak_MB"] = ownPeakMegabytes();
    state.counters["cp_peak_MB"] = cpPeakMegabytes;
}
BENCHMARK(BM_PickImportVersusCp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace

int main(int argc, char** argv) {
    // The copies go into a throw-away Documents directory, never the user's.
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
