// Printing a 500-page text PDF to a PDF file, whole process against whole process: the panel's
// path (the document's own pages cut into a new document and written) run by this binary in a
// process of its own, side by side with `qpdf --empty --pages doc.pdf 1-500 -- out.pdf` on the
// same file. Drawing the pages into the printer (what destinations without PDF still get) has no
// reference and runs in this process. A summary prints the medians, the ratio ours / qpdf, the
// job's size against the document's and the peak memory of each process (GNU time, the shared
// peak-memory helper, for both).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QFile>
#include <QMap>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "platform/foundation/URL.h"
#include "platform/pdfview/PrintDelivery.h"
#include "platform/pdfview/PrintPageDrawing.h"

namespace {

constexpr int kPages = 500;

void writeSamplePdf(const QString& path) {
    QPdfWriter writer(path);
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int page = 0; page < kPages; ++page) {
        if (page > 0) writer.newPage();
        painter.drawRect(36, 36, 520, 760);
        for (int line = 0; line < 30; ++line)
            painter.drawText(54, 72 + line * 22,
                             QStringLiteral("Page %1, line %2: the quick brown fox").arg(page + 1).arg(line));
    }
}

constexpr const char* kDirectoryVariable = "TAVRICK_BENCH_PRINT_FILES";

class Source {
public:
    // Made in a new folder, or (in the child) found in the parent's.
    Source() {
        const QByteArray given = qgetenv(kDirectoryVariable);
        dir_ = given.isEmpty() ? made_.path() : QString::fromLocal8Bit(given);
        if (given.isEmpty()) {
            writeSamplePdf(document());
            qputenv(kDirectoryVariable, dir_.toLocal8Bit());
        }
    }
    QString document() const { return dir_ + "/doc.pdf"; }
    QString output() const { return dir_ + "/out.pdf"; }
    qint64 documentBytes() const { return QFile(document()).size(); }
    QString peakReport() const { return dir_ + "/peak.txt"; }

private:
    QTemporaryDir made_;
    QString dir_;
};

Source& source() {
    static Source instance;
    return instance;
}

PrintRequest toFileRequest() {
    PrintRequest request;
    request.items = {fileURLWithPath(source().document())};
    request.outputFile = source().output();
    return request;
}

const QStringList& qpdfArguments() {
    static const QStringList arguments{
        "--empty", "--pages", source().document(), QStringLiteral("1-%1").arg(kPages), "--", source().output()};
    return arguments;
}

const QStringList kOurProcess{"--print-once"};

void BM_OursProcess(benchmark::State& state) {
    for (auto _ : state) {
        if (BenchSupport::runToEnd(QCoreApplication::applicationFilePath(), kOurProcess) != 0)
            state.SkipWithError("not printed");
    }
    state.counters["job_per_document"] = double(QFile(source().output()).size()) / double(source().documentBytes());
}
BENCHMARK(BM_OursProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->Iterations(1);

void BM_QpdfProcess(benchmark::State& state) {
    for (auto _ : state) {
        if (BenchSupport::runToEnd(QStringLiteral("qpdf"), qpdfArguments()) != 0) state.SkipWithError("qpdf failed");
    }
    state.counters["job_per_document"] = double(QFile(source().output()).size()) / double(source().documentBytes());
}
BENCHMARK(BM_QpdfProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->Iterations(1);

void BM_DrawnPages(benchmark::State& state) {
    const PrintRequest request = toFileRequest();
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(source().output());
        if (!drawPrintPages(&printer, request)) state.SkipWithError("not drawn");
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_DrawnPages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && qstrcmp(argv[1], kOurProcess.first().toLatin1().constData()) == 0) {
        // Our print to a file, as the panel runs it, in a process of its own.
        QCoreApplication app(argc, argv);
        return PrintDelivery::deliver(toFileRequest(), nullptr).printed ? 0 : 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    source();
    benchmark::Initialize(&argc, argv);
    BenchSupport::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double ours = reporter.millis.value("BM_OursProcess");
    const double qpdf = reporter.millis.value("BM_QpdfProcess");
    const long ourPeak =
        BenchSupport::peakMemoryOf(source().peakReport(), QCoreApplication::applicationFilePath(), kOurProcess);
    const long qpdfPeak = BenchSupport::peakMemoryOf(source().peakReport(), "qpdf", qpdfArguments());
    std::printf("\n%-14s %10s %10s %7s %12s %12s\n", "print to file", "ours ms", "qpdf ms", "ratio", "ours peak",
                "qpdf peak");
    std::printf("%-14s %10.1f %10.1f %7.2f %9.1f MiB %9.1f MiB\n", "500 pages", ours, qpdf,
                qpdf > 0 ? ours / qpdf : 0.0, ourPeak / 1024.0, qpdfPeak / 1024.0);
    return 0;
}
