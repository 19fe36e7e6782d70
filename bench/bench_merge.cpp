// Merging two 500-page PDFs the way the merge screen does (page objects copied into a new
// document, streamed into the file), side by side with
// `qpdf --empty --pages a.pdf b.pdf -- out.pdf` on the same files, whole process against whole
// process: our merge runs in a child process of this binary (`--merge a b out`).
#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "pagetools/MergedDocument.h"
#include "platform/foundation/URL.h"
#include "platform/pdf/PDFDocument.h"

namespace {

constexpr int kPages = 500;

void writeSamplePdf(const QString& path, const QString& label) {
    QPdfWriter writer(path);
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int page = 0; page < kPages; ++page) {
        if (page > 0) writer.newPage();
        painter.drawRect(36, 36, 520, 760);
        for (int line = 0; line < 30; ++line) {
            painter.drawText(54, 72 + line * 22,
                             QStringLiteral("%1, page %2, line %3").arg(label).arg(page + 1).arg(line));
        }
    }
}

class Sources {
public:
    Sources() {
        a_ = dir_.filePath("a.pdf");
        b_ = dir_.filePath("b.pdf");
        writeSamplePdf(a_, "First");
        writeSamplePdf(b_, "Second");
    }
    const QString& a() const { return a_; }
    const QString& b() const { return b_; }
    QString output() const { return dir_.filePath("out.pdf"); }

private:
    QTemporaryDir dir_;
    QString a_;
    QString b_;
};

Sources& sources() {
    static Sources instance;
    return instance;
}

// The merge screen's path: both files' pages into a new document, written to output.
bool mergeFiles(const QString& a, const QString& b, const QString& output) {
    return mergedDocument({fileURLWithPath(a), fileURLWithPath(b)})->writeToURL(fileURLWithPath(output));
}

void BM_MergeScreenPath(benchmark::State& state) {
    const QStringList arguments{"--merge", sources().a(), sources().b(), sources().output()};
    for (auto _ : state) {
        if (BenchSupport::runToEnd(QCoreApplication::applicationFilePath(), arguments) != 0)
            state.SkipWithError("write failed");
    }
    state.counters["output_bytes"] = double(QFile(sources().output()).size());
}
BENCHMARK(BM_MergeScreenPath)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QpdfCommandLine(benchmark::State& state) {
    const QStringList arguments{"--empty", "--pages", sources().a(), sources().b(), "--", sources().output()};
    for (auto _ : state) {
        if (BenchSupport::runToEnd(QStringLiteral("qpdf"), arguments) != 0) state.SkipWithError("qpdf failed");
    }
    state.counters["output_bytes"] = double(QFile(sources().output()).size());
}
BENCHMARK(BM_QpdfCommandLine)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && qstrcmp(argv[1], "--merge") == 0) {
        QCoreApplication app(argc, argv);
        return mergeFiles(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                          QString::fromLocal8Bit(argv[4]))
                   ? 0
                   : 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // fonts, for drawing the inputs
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
