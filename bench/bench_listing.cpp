// Listing the documents folder of 1,000 ten-page PDFs: warm (thumbnails made, the documents read
// once by this process: the app's every later refresh), first (thumbnails made, documents not
// read yet in this process: the first refresh after a launch), cold (no thumbnails: every
// document is read and its thumbnail made), and making one thumbnail. Side by side: `qpdf
// --show-npages`, the reference tool's smallest reading of a page count, over the same files.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "BenchSupport.h"
#include "documents/LocalFileManager.h"
#include "platform/foundation/URL.h"

namespace {

constexpr int kDocuments = 1000;
constexpr int kPagesPerDocument = 10;

// A folder of kDocuments copies of one sample document.
class DocumentsFolder {
public:
    DocumentsFolder() {
        const QString sample = dir_.filePath("sample.pdf.source");
        BenchSupport::writeSamplePdf(sample, kPagesPerDocument, 40);
        QDir().mkpath(dir_.filePath("docs"));
        for (int i = 0; i < kDocuments; ++i) {
            QFile::copy(sample, dir_.filePath(QStringLiteral("docs/Document %1.pdf").arg(i, 3, 10, QLatin1Char('0'))));
        }
        folder_ = fileURLWithPath(dir_.filePath("docs"), true);
    }
    const QUrl& url() const { return folder_; }
    void removeThumbnails() const { QDir(urlPath(folder_) + "/.TavrickThumbs").removeRecursively(); }
    // Gives every document a new modification time, so nothing read before counts as current.
    void touchDocuments() const {
        const QDateTime now = QDateTime::currentDateTime();
        for (const QString& name : QDir(urlPath(folder_)).entryList({"*.pdf"}, QDir::Files)) {
            QFile file(urlPath(folder_) + '/' + name);
            if (file.open(QIODevice::ReadWrite)) file.setFileTime(now, QFileDevice::FileModificationTime);
        }
    }
    QStringList documents() const {
        QStringList paths;
        for (const QString& name : QDir(urlPath(folder_)).entryList({"*.pdf"}, QDir::Files))
            paths << urlPath(folder_) + '/' + name;
        return paths;
    }

private:
    QTemporaryDir dir_;
    QUrl folder_;
};

DocumentsFolder& folder() {
    static DocumentsFolder instance;
    return instance;
}

// Milliseconds a document, kept for the ratio printed at the end.
double warmMsPerDocument = 0;
double qpdfMsPerDocument = 0;

void BM_ListWarm(benchmark::State& state) {
    LocalFileManager store;
    store.listFiles(folder().url(), SortyFileType::date);  // makes the thumbnails
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.listFiles(folder().url(), SortyFileType::date));
    }
    warmMsPerDocument = clock.nsecsElapsed() / 1e6 / double(kDocuments * state.iterations());
    state.counters["per_document"] = benchmark::Counter(double(kDocuments) * state.iterations(),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ListWarm)->Unit(benchmark::kMillisecond);

void BM_ListFirstInProcess(benchmark::State& state) {
    LocalFileManager store;
    store.listFiles(folder().url(), SortyFileType::date);  // makes the thumbnails
    for (auto _ : state) {
        state.PauseTiming();
        folder().touchDocuments();
        state.ResumeTiming();
        benchmark::DoNotOptimize(store.listFiles(folder().url(), SortyFileType::date));
    }
    state.counters["per_document"] = benchmark::Counter(double(kDocuments) * state.iterations(),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ListFirstInProcess)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QpdfShowNpages(benchmark::State& state) {
    const QStringList documents = folder().documents();
    double peak = 0;
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        for (const QString& document : documents) {
            const BenchSupport::ChildRun run =
                BenchSupport::runChild(QStringLiteral("/usr/bin/qpdf"), {QStringLiteral("--show-npages"), document});
            if (!run.ok) {
                state.SkipWithError("qpdf failed");
                return;
            }
            peak = std::max(peak, run.peakMB);
        }
    }
    qpdfMsPerDocument = clock.nsecsElapsed() / 1e6 / double(kDocuments * state.iterations());
    state.counters["per_document"] = benchmark::Counter(double(kDocuments) * state.iterations(),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_QpdfShowNpages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_ListCold(benchmark::State& state) {
    LocalFileManager store;
    for (auto _ : state) {
        state.PauseTiming();
        folder().removeThumbnails();
        state.ResumeTiming();
        benchmark::DoNotOptimize(store.listFiles(folder().url(), SortyFileType::date));
    }
    state.counters["per_document"] = benchmark::Counter(double(kDocuments) * state.iterations(),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ListCold)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GenerateOneThumbnail(benchmark::State& state) {
    LocalFileManager store;
    const QUrl document = appendingPathComponent(folder().url(), "Document 000.pdf");
    store.createFolder(folder().url(), ".TavrickThumbs");
    for (auto _ : state) store.generateThumbnail(document);
}
BENCHMARK(BM_GenerateOneThumbnail)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    std::printf("peak memory of this process (all listings): %.0f MB\n", self.ru_maxrss / 1024.0);
    if (warmMsPerDocument > 0 && qpdfMsPerDocument > 0) {
        std::printf("warm listing %.4f ms a document, qpdf --show-npages %.3f ms a document: ratio %.4f\n",
                    warmMsPerDocument, qpdfMsPerDocument, warmMsPerDocument / qpdfMsPerDocument);
    }
    return 0;
}
