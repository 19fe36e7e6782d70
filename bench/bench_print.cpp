// Printing a 500-page text PDF to a PDF file: the panel's path (the document's own pages cut into
// a new document and written), side by side with `qpdf --empty --pages doc.pdf 1-500 -- out.pdf`
// on the same file, and with drawing the pages into the printer (what destinations without PDF
// still get). Each prints the job's size against the document's and the peak resident memory
// (of this process, or of the qpdf child); run one filter at a time for separate peaks.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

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

class Source {
public:
    Source() { writeSamplePdf(document()); }
    QString document() const { return dir_.filePath("doc.pdf"); }
    QString output() const { return dir_.filePath("out.pdf"); }
    qint64 documentBytes() const { return QFile(document()).size(); }

private:
    QTemporaryDir dir_;
};

Source& source() {
    static Source instance;
    return instance;
}

double peakMegabytes(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void report(benchmark::State& state, int who) {
    const qint64 job = QFile(source().output()).size();
    state.counters["job_bytes"] = double(job);
    state.counters["job_per_document"] = double(job) / double(source().documentBytes());
    state.counters["peak_rss_mb"] = peakMegabytes(who);
}

PrintRequest toFileRequest() {
    PrintRequest request;
    request.items = {fileURLWithPath(source().document())};
    request.outputFile = source().output();
    return request;
}

void BM_PrintToFile(benchmark::State& state) {
    const PrintRequest request = toFileRequest();
    for (auto _ : state) {
        if (!PrintDelivery::deliver(request, std::make_shared<QPrinter>()).printed) state.SkipWithError("not printed");
    }
    report(state, RUSAGE_SELF);
}
BENCHMARK(BM_PrintToFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QpdfPages(benchmark::State& state) {
    const QStringList arguments{"--empty", "--pages",        source().document(), QStringLiteral("1-%1").arg(kPages),
                                "--",      source().output()};
    for (auto _ : state) {
        if (QProcess::execute(QStringLiteral("qpdf"), arguments) != 0) state.SkipWithError("qpdf failed");
    }
    report(state, RUSAGE_CHILDREN);
}
BENCHMARK(BM_QpdfPages)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawnPages(benchmark::State& state) {
    const PrintRequest request = toFileRequest();
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(source().output());
        if (!drawPrintPages(&printer, request)) state.SkipWithError("not drawn");
    }
    report(state, RUSAGE_SELF);
}
BENCHMARK(BM_DrawnPages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
