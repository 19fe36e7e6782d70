// The lossless page tools side by side with qpdf on the same generated text PDFs (fonts, a
// link to the next page and a web link on every page):
//   keep 250 of 500 pages, as delete pages writes them    vs  qpdf in --pages in 1-250 -- out
//   reverse 1000 pages, as organize writes them            vs  qpdf in --pages in z-1 -- out
//   split 500 pages into single files, as the split does   vs  qpdf --split-pages in out
// Whole process against whole process: our path runs in a process of this binary
// (`--our-path <name>`), qpdf is the command. Both flush: our single outputs sync the file and
// its folder, our split syncs the file system once at its end, and each qpdf round ends with the
// same flush of its output. Outputs go to a temporary HOME.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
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

// Our paths, exactly as the screens run them (the grid's load included); true when written.
bool keepFirstHalf() {
    QList<PageImage> pages = loadPageImages(files().five());
    return writePagesDocument(pages.mid(0, 250), LocalFileManager(), QStringLiteral("Kept.pdf")).succeeded();
}
bool reverseThousand() {
    QList<PageImage> pages = loadPageImages(files().thousand());
    std::reverse(pages.begin(), pages.end());
    return writePagesDocument(pages, LocalFileManager(), QStringLiteral("Reversed.pdf")).succeeded();
}
bool splitFiveHundred() {
    const auto source = PDFDocument::fromPath(files().five());
    if (!source) return false;
    QList<QList<int>> groups;
    for (int i = 0; i < source->pageCount(); ++i) groups.append(QList<int>{i});
    return writePageGroups(*source, groups).succeeded();
}

const QMap<QString, bool (*)()>& ourPaths() {
    static const QMap<QString, bool (*)()> paths{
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

// As durable as our write: one file with its folder, or (the split) the file system once.
bool flushQpdfOutput(const QString& path) {
    if (path == "split") return BenchSupport::syncFileSystemOf(files().scratch());
    return BenchSupport::fsyncPaths({qpdfArguments(path).last(), files().scratch()});
}

qint64 sizeOrNone(const QString& file) {
    return QFileInfo::exists(file) ? QFileInfo(file).size() : -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--our-path") == 0) {
        // Our path run once in a process of its own, in the parent's HOME.
        QCoreApplication app(argc, argv);
        files().dir = QString::fromLocal8Bit(qgetenv(kFilesVariable));
        const auto path = ourPaths().value(QString::fromLocal8Bit(argv[2]));
        return path && path() ? 0 : 1;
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
    const QMap<QString, QString> titles{{"keep", "keep 250 of 500 pages"},
                                        {"reverse", "reverse 1000 pages"},
                                        {"split", "split 500 pages into single files"}};
    QList<BenchSupport::Result> results;
    for (const QString& path : {QStringLiteral("keep"), QStringLiteral("reverse"), QStringLiteral("split")}) {
        BenchSupport::Comparison comparison;
        comparison.title = titles.value(path);
        comparison.processModel = QStringLiteral("whole process vs whole process");
        comparison.durability = path == "split"
                                    ? QStringLiteral("both flush (syncfs of the output's file system, then its folder)")
                                    : QStringLiteral("both flush (fsync of the output and its folder)");
        comparison.rounds = 5;
        comparison.ours = {QStringLiteral("ours"),
                           emptyAppFolder,
                           [&] {
                               return BenchSupport::runSelf({"--our-path", path});
                           },
                           {}};
        comparison.reference = {QStringLiteral("qpdf"),
                                emptyScratch,
                                [&] {
                                    return BenchSupport::withFlush(
                                        BenchSupport::runProcess("qpdf", qpdfArguments(path)),
                                        [&] { return flushQpdfOutput(path); });
                                },
                                {}};
        results << BenchSupport::compare(comparison);
        if (path != "split")
            std::printf("  output bytes: ours %lld, qpdf %lld\n", onlyOutputSize(),
                        sizeOrNone(qpdfArguments(path).last()));
    }
    BenchSupport::printSummary(results);
    return BenchSupport::exitStatus(results);
}
