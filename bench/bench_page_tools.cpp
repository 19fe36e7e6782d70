// The lossless page tools side by side with qpdf on the same generated text PDFs (fonts, a
// link to the next page and a web link on every page):
//   keep 250 of 500 pages, as delete pages writes them    vs  qpdf in --pages in 1-250 -- out
//   reverse 1000 pages, as organize writes them            vs  qpdf in --pages in z-1 -- out
//   split 500 pages into single files, as the split does   vs  qpdf --split-pages in out
// Whole process against whole process: our path runs in a child process of this binary
// (`--our-path <name>`), qpdf is the command. Times come from Google Benchmark (real time, median
// of the repetitions); at the end each pair is printed with the ratio ours / qpdf, the peak memory
// of each (both under GNU time) and, for the single outputs, the ratio of the output sizes.
// Outputs go to a temporary HOME.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <numeric>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include "BenchSupport.h"
#include "documents/LocalFileManager.h"
#include "pagetools/PageGroupSplit.h"
#include "pagetools/PagesDocument.h"
#include "platform/foundation/URL.h"
#include "platform/pdf/PDFDocument.h"

namespace {

// A text PDF of `pages` pages: a heading and a paragraph in two fonts, a link to the next page
// and a web link on every page.
void writeTextPdf(const QString& path, int pages) {
    const QString drawn = path + ".drawn";
    {
        QPdfWriter writer(drawn);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(72);
        QPainter painter(&writer);
        const QString paragraph = QStringLiteral(
            "Every page keeps its text, its fonts and its links when a tool copies it into a new "
            "document; the grid's pictures are only for the eye. ");
        for (int page = 0; page < pages; ++page) {
            if (page > 0) writer.newPage();
            painter.setFont(QFont("DejaVu Sans", 20, QFont::Bold));
            painter.drawText(QRectF(0, 0, 520, 40), QStringLiteral("Page %1").arg(page + 1));
            painter.setFont(QFont("DejaVu Serif", 10));
            painter.drawText(QRectF(0, 50, 520, 600), Qt::TextWordWrap, paragraph.repeated(10));
        }
    }
    QPDF qpdf;
    qpdf.processFile(drawn.toLocal8Bit().constData());
    const std::vector<QPDFObjectHandle> all = qpdf.getAllPages();
    for (size_t i = 0; i < all.size(); ++i) {
        QPDFObjectHandle page = all[i];
        QPDFObjectHandle annots = QPDFObjectHandle::newArray();
        QPDFObjectHandle next = qpdf.makeIndirectObject(
            QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Link /Rect [36 780 200 800] /Border [0 0 0] >>"));
        next.replaceKey("/Dest",
                        QPDFObjectHandle::newArray({all[(i + 1) % all.size()], QPDFObjectHandle::newName("/Fit")}));
        annots.appendItem(next);
        annots.appendItem(qpdf.makeIndirectObject(QPDFObjectHandle::parse(
            "<< /Type /Annot /Subtype /Link /Rect [36 20 200 40] /A << /S /URI /URI (https://example.org/) >> >>")));
        page.replaceKey("/Annots", annots);
    }
    QPDFWriter writer(qpdf, path.toLocal8Bit().constData());
    writer.write();
    QFile::remove(drawn);
}

// The generated inputs; a child run finds them through kFilesVariable.
const char* const kFilesVariable = "TAVRICK_BENCH_FILES";
struct Files {
    QString dir;
    QString five() const { return dir + "/five-hundred.pdf"; }
    QString thousand() const { return dir + "/thousand.pdf"; }
    QString scratch() const { return dir + "/scratch"; }
};

Files& files() {
    static Files made;
    return made;
}

QString appFolder() {
    return urlPath(LocalFileManager().rootFolderURL());
}

void emptyAppFolder() {
    QDir folder(appFolder());
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) folder.remove(name);
}

qint64 onlyOutputSize() {
    const QFileInfoList written = QDir(appFolder()).entryInfoList({"*.pdf"}, QDir::Files);
    return written.size() == 1 ? written.first().size() : -1;
}

// Our paths, exactly as the screens run them (the grid's load included).
void keepFirstHalf() {
    QList<PageImage> pages = loadPageImages(files().five());
    writePagesDocument(pages.mid(0, 250), LocalFileManager(), QStringLiteral("Kept.pdf"));
}
void reverseThousand() {
    QList<PageImage> pages = loadPageImages(files().thousand());
    std::reverse(pages.begin(), pages.end());
    writePagesDocument(pages, LocalFileManager(), QStringLiteral("Reversed.pdf"));
}
void splitFiveHundred() {
    const auto source = PDFDocument::fromPath(files().five());
    QList<QList<int>> groups;
    for (int i = 0; i < source->pageCount(); ++i) groups.append(QList<int>{i});
    writePageGroups(*source, groups);
}

const QMap<QString, void (*)()>& ourPaths() {
    static const QMap<QString, void (*)()> paths{
        {"keep", keepFirstHalf}, {"reverse", reverseThousand}, {"split", splitFiveHundred}};
    return paths;
}

QStringList qpdfArguments(const QString& path) {
    if (path == "keep")
        return {files().five(), "--pages", files().five(), "1-250", "--", files().scratch() + "/kept.pdf"};
    if (path == "reverse")
        return {files().thousand(), "--pages", files().thousand(), "z-1", "--", files().scratch() + "/reversed.pdf"};
    return {"--split-pages", files().five(), files().scratch() + "/part.pdf"};
}

void emptyScratch() {
    QDir(files().scratch()).removeRecursively();
    QDir().mkpath(files().scratch());
}

void BM_Ours(benchmark::State& state, const QString& path) {
    for (auto _ : state) {
        state.PauseTiming();
        emptyAppFolder();
        state.ResumeTiming();
        if (BenchSupport::runToEnd(QCoreApplication::applicationFilePath(), {"--our-path", path}) != 0)
            state.SkipWithError("our path failed");
    }
    if (path != "split") state.counters["output_bytes"] = double(onlyOutputSize());
}

void BM_Qpdf(benchmark::State& state, const QString& path) {
    for (auto _ : state) {
        state.PauseTiming();
        emptyScratch();
        state.ResumeTiming();
        if (BenchSupport::runToEnd("qpdf", qpdfArguments(path)) != 0) state.SkipWithError("qpdf failed");
    }
    if (path != "split") state.counters["output_bytes"] = double(QFileInfo(qpdfArguments(path).last()).size());
}

// Keeps each run's median real time and output size for the summary.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    QMap<QString, double> millis;
    QMap<QString, double> outputBytes;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const QString name = QString::fromStdString(run.run_name.function_name);
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            if (run.error_occurred) continue;
            millis[name] = run.GetAdjustedRealTime() * (run.time_unit == benchmark::kMillisecond ? 1 : 1e-6);
            if (run.counters.count("output_bytes")) outputBytes[name] = run.counters.at("output_bytes");
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--our-path") == 0) {
        // Our path run once in a process of its own, in the parent's HOME.
        QCoreApplication app(argc, argv);
        files().dir = QString::fromLocal8Bit(qgetenv(kFilesVariable));
        ourPaths().value(QString::fromLocal8Bit(argv[2]))();
        return 0;
    }
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // fonts, for drawing the inputs
    QTemporaryDir inputs;
    files().dir = inputs.path();
    qputenv(kFilesVariable, inputs.path().toLocal8Bit());
    writeTextPdf(files().five(), 500);
    writeTextPdf(files().thousand(), 1000);
    emptyScratch();
    const QStringList paths{"keep", "reverse", "split"};
    for (const QString& path : paths) {
        benchmark::RegisterBenchmark(("Ours/" + path).toStdString().c_str(), BM_Ours, path)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Repetitions(5)
            ->Iterations(1);
        benchmark::RegisterBenchmark(("Qpdf/" + path).toStdString().c_str(), BM_Qpdf, path)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Repetitions(5)
            ->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-8s %10s %10s %7s %12s %12s %7s\n", "path", "ours ms", "qpdf ms", "ratio", "ours peak", "qpdf peak",
                "size");
    for (const QString& path : paths) {
        const double ours = reporter.millis.value("Ours/" + path);
        const double qpdf = reporter.millis.value("Qpdf/" + path);
        emptyAppFolder();
        emptyScratch();
        const long ourPeak = BenchSupport::peakMemoryOf(files().dir + "/peak.txt",
                                                        QCoreApplication::applicationFilePath(), {"--our-path", path});
        const long qpdfPeak = BenchSupport::peakMemoryOf(files().dir + "/peak.txt", "qpdf", qpdfArguments(path));
        const double ourSize = reporter.outputBytes.value("Ours/" + path);
        const double qpdfSize = reporter.outputBytes.value("Qpdf/" + path);
        const QString sizeRatio = qpdfSize > 0 ? QString::number(ourSize / qpdfSize, 'f', 2) : QStringLiteral("-");
        std::printf("%-8s %10.1f %10.1f %7.2f %9.1f MiB %9.1f MiB %7s\n", qPrintable(path), ours, qpdf,
                    qpdf > 0 ? ours / qpdf : 0.0, ourPeak / 1024.0, qpdfPeak / 1024.0, qPrintable(sizeRatio));
    }
    return 0;
}
