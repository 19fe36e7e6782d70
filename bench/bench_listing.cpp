// Listing the documents folder: 300 ten-page PDFs with their thumbnails already made (warm) and
// without (cold, every listing renders all of them), and making one thumbnail.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "documents/LocalFileManager.h"
#include "platform/foundation/URL.h"

namespace {

constexpr int kDocuments = 300;
constexpr int kPagesPerDocument = 10;

void writeSamplePdf(const QString& path) {
    QPdfWriter writer(path);
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int page = 0; page < kPagesPerDocument; ++page) {
        if (page > 0) writer.newPage();
        painter.drawRect(36, 36, 520, 760);
        for (int line = 0; line < 40; ++line) {
            painter.drawText(54, 72 + line * 18, QStringLiteral("Page %1, line %2: the quick brown fox").arg(page + 1).arg(line));
        }
    }
}

// A folder of kDocuments copies of one sample document.
class DocumentsFolder {
public:
    DocumentsFolder() {
        const QString sample = dir_.filePath("sample.pdf.source");
        writeSamplePdf(sample);
        QDir().mkpath(dir_.filePath("docs"));
        for (int i = 0; i < kDocuments; ++i) {
            QFile::copy(sample, dir_.filePath(QStringLiteral("docs/Document %1.pdf").arg(i, 3, 10, QLatin1Char('0'))));
        }
        folder_ = fileURLWithPath(dir_.filePath("docs"), true);
    }
    const QUrl& url() const { return folder_; }
    void removeThumbnails() const { QDir(urlPath(folder_) + "/.TavrickThumbs").removeRecursively(); }

private:
    QTemporaryDir dir_;
    QUrl folder_;
};

DocumentsFolder& folder() {
    static DocumentsFolder instance;
    return instance;
}

void BM_ListWarm(benchmark::State& state) {
    LocalFileManager store;
    store.listFiles(folder().url(), SortyFileType::date);  // makes the thumbnails
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.listFiles(folder().url(), SortyFileType::date));
    }
    state.counters["per_document"] =
        benchmark::Counter(double(kDocuments) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ListWarm)->Unit(benchmark::kMillisecond);

void BM_ListCold(benchmark::State& state) {
    LocalFileManager store;
    for (auto _ : state) {
        state.PauseTiming();
        folder().removeThumbnails();
        state.ResumeTiming();
        benchmark::DoNotOptimize(store.listFiles(folder().url(), SortyFileType::date));
    }
    state.counters["per_document"] =
        benchmark::Counter(double(kDocuments) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ListCold)->Unit(benchmark::kMillisecond)->Iterations(3);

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
    return 0;
}
