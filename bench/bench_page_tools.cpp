// The lossless page tools side by side with qpdf on the same generated PDFs: text (fonts, a
// link to the next page and a web link on every page), pages sharing one inherited resource
// dictionary of images (written with object streams), and filled form fields:
//   keep 250 of 500 pages, as delete pages writes them    vs  qpdf in --pages in 1-250 -- out
//   reverse 1000 pages, as organize writes them            vs  qpdf in --pages in z-1 -- out
//   split 500 pages into single files, as the split does   vs  qpdf --split-pages in out
//   split 60 shared-resource pages into single files       vs  qpdf --split-pages in out
//   keep 30 of the 60 shared-resource pages                vs  qpdf in --pages in 1-30 -- out
//   merge two 100-page forms of the same field names       vs  qpdf a --pages a b -- out
// Whole process against whole process: our path runs in a child process of this binary
// (`--our-path <name>`), qpdf is the command. Times come from Google Benchmark (real time, median
// of the repetitions); at the end each pair is printed with the ratio ours / qpdf, the peak memory
// of each (both under GNU time) and the ratio of the output sizes (all parts of a split).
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
#include <functional>
#include <numeric>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include "BenchSupport.h"
#include "documents/LocalFileManager.h"
#include "pagetools/MergedDocument.h"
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

// `pages` pages that inherit one resource dictionary holding an image for each page; page i
// draws image i. Written with object streams.
void writeSharedResourcePdf(const QString& path, int pages) {
    QPDF qpdf;
    qpdf.emptyPDF();
    QPDFObjectHandle images = QPDFObjectHandle::newDictionary();
    constexpr int side = 96;
    for (int i = 0; i < pages; ++i) {
        std::string pixels(side * side * 3, '\0');
        for (size_t p = 0; p < pixels.size(); ++p) pixels[p] = char((p * (i + 7) + (p / 97) * 13) % 251);
        QPDFObjectHandle image = QPDFObjectHandle::newStream(&qpdf, pixels);
        image.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        image.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
        image.getDict().replaceKey("/Width", QPDFObjectHandle::newInteger(side));
        image.getDict().replaceKey("/Height", QPDFObjectHandle::newInteger(side));
        image.getDict().replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceRGB"));
        image.getDict().replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
        images.replaceKey("/Im" + std::to_string(i), image);
    }
    QPDFObjectHandle resources = qpdf.makeIndirectObject(
        QPDFObjectHandle::parse("<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>"));
    resources.replaceKey("/XObject", images);
    QPDFObjectHandle tree = qpdf.getRoot().getKey("/Pages");
    tree.replaceKey("/Resources", resources);
    tree.replaceKey("/MediaBox", QPDFObjectHandle::parse("[0 0 612 792]"));
    for (int i = 0; i < pages; ++i) {
        QPDFObjectHandle page = qpdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page >>"));
        const std::string content = "BT /F1 24 Tf 72 720 Td (Picture " + std::to_string(i + 1) +
                                    ") Tj ET q 300 0 0 300 72 300 cm /Im" + std::to_string(i) + " Do Q";
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&qpdf, content));
        qpdf.addPage(page, false);
    }
    QPDFWriter writer(qpdf, path.toLocal8Bit().constData());
    writer.setObjectStreamMode(qpdf_o_generate);
    writer.write();
}

// `pages` pages with four filled text fields each (with appearances), named alike in every file
// written by this.
void writeFormPdf(const QString& path, int pages) {
    QPDF qpdf;
    qpdf.emptyPDF();
    QPDFObjectHandle font =
        qpdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"));
    QPDFObjectHandle form = qpdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Fields [] /DA (/Helv 10 Tf 0 g) >>"));
    form.replaceKey("/DR", QPDFObjectHandle::parse("<< /Font << >> >>"));
    form.getKey("/DR").getKey("/Font").replaceKey("/Helv", font);
    qpdf.getRoot().replaceKey("/AcroForm", form);
    for (int i = 0; i < pages; ++i) {
        QPDFObjectHandle page = qpdf.makeIndirectObject(QPDFObjectHandle::parse(
            "<< /Type /Page /MediaBox [0 0 612 792] /Annots [] /Resources << /Font << >> >> >>"));
        page.getKey("/Resources").getKey("/Font").replaceKey("/F1", font);
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&qpdf, "BT /F1 20 Tf 72 740 Td (Form page " +
                                                                            std::to_string(i + 1) + ") Tj ET"));
        qpdf.addPage(page, false);
        page = qpdf.getAllPages().back();
        for (int f = 0; f < 4; ++f) {
            const std::string value = "Value " + std::to_string(i) + "." + std::to_string(f);
            QPDFObjectHandle appearance =
                QPDFObjectHandle::newStream(&qpdf, "/Tx BMC BT /Helv 10 Tf 0 g 2 6 Td (" + value + ") Tj ET EMC");
            appearance.getDict().replaceKey("/BBox", QPDFObjectHandle::parse("[0 0 200 20]"));
            appearance.getDict().replaceKey("/Resources", QPDFObjectHandle::parse("<< /Font << >> >>"));
            appearance.getDict().getKey("/Resources").getKey("/Font").replaceKey("/Helv", font);
            QPDFObjectHandle field = qpdf.makeIndirectObject(
                QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Widget /FT /Tx /F 4 /DA (/Helv 10 Tf 0 g) >>"));
            field.replaceKey("/T",
                             QPDFObjectHandle::newString("page" + std::to_string(i) + "field" + std::to_string(f)));
            field.replaceKey("/V", QPDFObjectHandle::newString(value));
            field.replaceKey(
                "/Rect", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(72, 600 - f * 40, 272, 620 - f * 40)));
            field.replaceKey("/AP", QPDFObjectHandle::newDictionary());
            field.getKey("/AP").replaceKey("/N", appearance);
            field.replaceKey("/P", page);
            page.getKey("/Annots").appendItem(field);
            form.getKey("/Fields").appendItem(field);
        }
    }
    QPDFWriter writer(qpdf, path.toLocal8Bit().constData());
    writer.write();
}

// The generated inputs; a child run finds them through kFilesVariable.
const char* const kFilesVariable = "TAVRICK_BENCH_FILES";
struct Files {
    QString dir;
    QString five() const { return dir + "/five-hundred.pdf"; }
    QString thousand() const { return dir + "/thousand.pdf"; }
    QString shared() const { return dir + "/shared.pdf"; }
    QString form() const { return dir + "/form.pdf"; }
    QString formCopy() const { return dir + "/form copy.pdf"; }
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

// All the PDFs in the folder, in bytes.
qint64 writtenSize(const QString& folder) {
    qint64 total = 0;
    for (const QFileInfo& written : QDir(folder).entryInfoList({"*.pdf"}, QDir::Files)) total += written.size();
    return total;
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
void splitIntoPages(const QString& file) {
    const auto source = PDFDocument::fromPath(file);
    QList<QList<int>> groups;
    for (int i = 0; i < source->pageCount(); ++i) groups.append(QList<int>{i});
    writePageGroups(*source, groups);
}
void keepHalfOfShared() {
    QList<PageImage> pages = loadPageImages(files().shared());
    writePagesDocument(pages.mid(0, 30), LocalFileManager(), QStringLiteral("Kept.pdf"));
}
void mergeForms() {
    mergedDocument({QUrl::fromLocalFile(files().form()), QUrl::fromLocalFile(files().formCopy())})
        ->writeToURL(QUrl::fromLocalFile(appFolder() + "/Merged.pdf"));
}

const QMap<QString, std::function<void()>>& ourPaths() {
    static const QMap<QString, std::function<void()>> paths{{"keep", keepFirstHalf},
                                                            {"reverse", reverseThousand},
                                                            {"split", [] { splitIntoPages(files().five()); }},
                                                            {"shared-split", [] { splitIntoPages(files().shared()); }},
                                                            {"shared-keep", keepHalfOfShared},
                                                            {"form-merge", mergeForms}};
    return paths;
}

QStringList qpdfArguments(const QString& path) {
    const QString out = files().scratch() + "/out.pdf";
    if (path == "keep") return {files().five(), "--pages", files().five(), "1-250", "--", out};
    if (path == "reverse") return {files().thousand(), "--pages", files().thousand(), "z-1", "--", out};
    if (path == "shared-keep") return {files().shared(), "--pages", ".", "1-30", "--", out};
    if (path == "form-merge") return {files().form(), "--pages", files().form(), files().formCopy(), "--", out};
    return {"--split-pages", path == "split" ? files().five() : files().shared(), files().scratch() + "/part.pdf"};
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
    state.counters["output_bytes"] = double(writtenSize(appFolder()));
}

void BM_Qpdf(benchmark::State& state, const QString& path) {
    for (auto _ : state) {
        state.PauseTiming();
        emptyScratch();
        state.ResumeTiming();
        if (BenchSupport::runToEnd("qpdf", qpdfArguments(path)) != 0) state.SkipWithError("qpdf failed");
    }
    state.counters["output_bytes"] = double(writtenSize(files().scratch()));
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
    writeSharedResourcePdf(files().shared(), 60);
    writeFormPdf(files().form(), 100);
    QFile::copy(files().form(), files().formCopy());
    emptyScratch();
    const QStringList paths = ourPaths().keys();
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

    std::printf("\n%-13s %10s %10s %7s %12s %12s %7s\n", "path", "ours ms", "qpdf ms", "ratio", "ours peak",
                "qpdf peak", "size");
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
        std::printf("%-13s %10.1f %10.1f %7.2f %9.1f MiB %9.1f MiB %7s\n", qPrintable(path), ours, qpdf,
                    qpdf > 0 ? ours / qpdf : 0.0, ourPeak / 1024.0, qpdfPeak / 1024.0, qPrintable(sizeRatio));
    }
    return 0;
}
