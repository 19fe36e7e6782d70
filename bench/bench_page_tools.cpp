// The lossless page tools side by side with qpdf on the same generated PDFs: text (fonts, a
// link to the next page and a web link on every page), pages sharing one inherited resource
// dictionary of images (written with object streams), and filled form fields:
//   keep 250 of 500 pages, as delete pages writes them    vs  qpdf in --pages in 1-250 -- out
//   reverse 1000 pages, as organize writes them            vs  qpdf in --pages in z-1 -- out
//   split 500 pages into single files, as the split does   vs  qpdf --split-pages in out
//   split 60 shared-resource pages into single files       vs  qpdf --split-pages in out
//   keep 30 of the 60 shared-resource pages                vs  qpdf in --pages in 1-30 -- out
//   merge two 100-page forms of the same field names       vs  qpdf a --pages a b -- out
// Each comparison also prints the bytes each side wrote (all parts of a split).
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
#include <cstdint>
#include <cstdio>
#include <functional>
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
        // Noise, as a photo is to a compressor: every image weighs its 27 KB.
        std::string pixels(side * side * 3, '\0');
        uint32_t state = uint32_t(i + 1);
        for (char& pixel : pixels) {
            state = state * 1664525u + 1013904223u;
            pixel = char(state >> 24);
        }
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
    for (int i = 0; i < pages; ++i) {
        QPDFObjectHandle page = qpdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page >>"));
        const std::string content = "BT /F1 24 Tf 72 720 Td (Picture " + std::to_string(i + 1) +
                                    ") Tj ET q 300 0 0 300 72 300 cm /Im" + std::to_string(i) + " Do Q";
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&qpdf, content));
        qpdf.addPage(page, false);
    }
    // Set once all pages are in: adding a page flattens the page tree, inherited entries too.
    QPDFObjectHandle tree = qpdf.getRoot().getKey("/Pages");
    tree.replaceKey("/Resources", resources);
    tree.replaceKey("/MediaBox", QPDFObjectHandle::parse("[0 0 612 792]"));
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
bool splitIntoPages(const QString& file) {
    const auto source = PDFDocument::fromPath(file);
    if (!source) return false;
    QList<QList<int>> groups;
    for (int i = 0; i < source->pageCount(); ++i) groups.append(QList<int>{i});
    return writePageGroups(*source, groups).succeeded();
}
bool keepHalfOfShared() {
    QList<PageImage> pages = loadPageImages(files().shared());
    return writePagesDocument(pages.mid(0, 30), LocalFileManager(), QStringLiteral("Kept.pdf")).succeeded();
}
bool mergeForms() {
    return mergedDocument({QUrl::fromLocalFile(files().form()), QUrl::fromLocalFile(files().formCopy())})
        ->writeToURL(QUrl::fromLocalFile(appFolder() + "/Merged.pdf"));
}

// Each path with what the comparison says it does.
struct Path {
    QString title;
    std::function<bool()> ours;
};

const QMap<QString, Path>& ourPaths() {
    static const QMap<QString, Path> paths{
        {"keep", {"keep 250 of 500 pages", keepFirstHalf}},
        {"reverse", {"reverse 1000 pages", reverseThousand}},
        {"split", {"split 500 pages into single files", [] { return splitIntoPages(files().five()); }}},
        {"shared-split",
         {"split 60 shared-resource pages into single files", [] { return splitIntoPages(files().shared()); }}},
        {"shared-keep", {"keep 30 of 60 shared-resource pages", keepHalfOfShared}},
        {"form-merge", {"merge two 100-page forms", mergeForms}}};
    return paths;
}

bool isSplit(const QString& path) {
    return path.endsWith("split");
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

// As durable as our write: one file with its folder, or (the split) the file system once.
bool flushQpdfOutput(const QString& path) {
    if (isSplit(path)) return BenchSupport::syncFileSystemOf(files().scratch());
    return BenchSupport::fsyncPaths({qpdfArguments(path).last(), files().scratch()});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--our-path") == 0) {
        // Our path run once in a process of its own, in the parent's HOME.
        QCoreApplication app(argc, argv);
        files().dir = QString::fromLocal8Bit(qgetenv(kFilesVariable));
        const auto path = ourPaths().value(QString::fromLocal8Bit(argv[2])).ours;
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
    writeSharedResourcePdf(files().shared(), 60);
    writeFormPdf(files().form(), 100);
    QFile::copy(files().form(), files().formCopy());
    emptyScratch();
    QList<BenchSupport::Result> results;
    for (const QString& path : ourPaths().keys()) {
        BenchSupport::Comparison comparison;
        comparison.title = ourPaths().value(path).title;
        comparison.processModel = QStringLiteral("whole process vs whole process");
        comparison.durability = isSplit(path)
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
        const qint64 ourBytes = writtenSize(appFolder());
        const qint64 qpdfBytes = writtenSize(files().scratch());
        std::printf("  output bytes: ours %lld, qpdf %lld, ratio %.2f\n", ourBytes, qpdfBytes,
                    qpdfBytes > 0 ? double(ourBytes) / double(qpdfBytes) : 0.0);
    }
    BenchSupport::printSummary(results);
    return BenchSupport::exitStatus(results);
}
