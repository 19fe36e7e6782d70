// bench_preview: turning pages in the preview against pdftoppm drawing the same pages at the same
// pixel size. Our side is `tavrick --measure-preview FILE FIRST TURNS` (offscreen, private HOME):
// the preview opened as the list opens it, then one page turned after another, each once the page
// before is on screen; pdftoppm draws the same pages (PPM files in a temporary folder), whole
// process against whole process, interleaved, neither flushing.
//
// - Turns near page 1 and near page 4,900 of a 5,000-page document: our median turn against
//   pdftoppm's time per page, taken as (its time for FIRST..FIRST+TURNS - its time for FIRST
//   alone) / TURNS, so its start is not spread over the pages.
// - The first page of a 100,000-page document: from the start of opening until it is on screen,
//   against a pdftoppm process drawing that page.
// - A decompression bomb on page 3 of 5: the peak memory of the app and its helpers together
//   while it turns through all five pages, against pdftoppm drawing them.
#include <QCoreApplication>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "tests/platform/pdf/HostilePDFs.h"

using namespace BenchSupport;

namespace {

constexpr int kTurns = 20;

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

QString pathOf(const QString& name) {
    return folder().filePath(name);
}

// `pages` US-Letter pages of 30 lines of Helvetica text in a frame, written straight as PDF
// (a document of 100,000 pages is made in seconds).
void writeTextPdf(const QString& path, int pages) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    QList<qint64> offsets;
    const auto object = [&](const QByteArray& body) {
        offsets << file.pos();
        file.write(QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n");
    };
    file.write("%PDF-1.7\n");
    object("<< /Type /Catalog /Pages 2 0 R >>");
    QByteArray kids;
    for (int page = 0; page < pages; ++page) kids += QByteArray::number(4 + 2 * page) + " 0 R ";
    object("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " /MediaBox [0 0 612 792] >>");
    object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (int page = 0; page < pages; ++page) {
        QByteArray content = "0.5 w 36 36 540 720 re S\n";
        for (int line = 0; line < 30; ++line) {
            content += "BT /F1 11 Tf 54 " + QByteArray::number(740 - 16 * line) + " Td (Page " +
                       QByteArray::number(page + 1) + ", line " + QByteArray::number(line) +
                       ": the quick brown fox jumps over the lazy dog) Tj ET\n";
        }
        object("<< /Type /Page /Parent 2 0 R /Contents " + QByteArray::number(5 + 2 * page) +
               " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
        object(PDFFixtures::streamObject(content));
    }
    const qint64 table = file.pos();
    file.write("xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n");
    for (qint64 offset : offsets) file.write(QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n");
    file.write("trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
               QByteArray::number(table) + "\n%%EOF\n");
}

QString tavrickExecutable() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../tavrick");
}

// One run of the preview: the whole process measured, its marks read from its output.
struct PreviewRun {
    Sample sample;
    double firstPageMs = 0;
    QList<double> turnsMs;
    QSize size;
};

PreviewRun runPreview(const QString& file, int first, int turns) {
    PreviewRun run;
    ProcessOptions options;
    options.sampleTree = true;
    options.limitSeconds = 300;
    run.sample = runProcess(tavrickExecutable(),
                            {QStringLiteral("--measure-preview"), file, QString::number(first), QString::number(turns)},
                            options);
    run.firstPageMs = run.sample.valueOf("first-page").toDouble();
    for (const Sample::Line& line : run.sample.lines)
        if (line.text.startsWith("turn ")) run.turnsMs << line.text.mid(5).toDouble();
    const QList<QByteArray> size = run.sample.valueOf("size").split('x');
    if (size.size() == 2) run.size = QSize(size[0].toInt(), size[1].toInt());
    run.sample.ok = run.sample.ok && run.turnsMs.size() == turns && !run.size.isEmpty();
    return run;
}

double medianOf(QList<double> values) {
    std::sort(values.begin(), values.end());
    if (values.isEmpty()) return 0;
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

Sample pdftoppm(const QString& file, int first, int last, const QSize& size) {
    const QString out = pathOf(QStringLiteral("out"));
    Sample sample = runProcess(QStringLiteral("pdftoppm"),
                               {QStringLiteral("-f"), QString::number(first), QStringLiteral("-l"),
                                QString::number(last), QStringLiteral("-scale-to-x"), QString::number(size.width()),
                                QStringLiteral("-scale-to-y"), QString::number(size.height()), file, out});
    for (const QString& name : QDir(folder().path()).entryList({QStringLiteral("out*")})) QFile::remove(pathOf(name));
    return sample;
}

// The pixel size our preview draws a page at (the same for every page of these documents).
QSize drawnSize(const QString& file) {
    return runPreview(file, 1, 1).size;
}

Result compareTurns(const QString& title, const QString& file, int first, const QSize& size) {
    Comparison comparison;
    comparison.title = title;
    comparison.processModel = QStringLiteral("whole process vs whole process (median turn vs time per page)");
    comparison.durability = QStringLiteral("neither flushes");
    comparison.ours = {QStringLiteral("preview"),
                       {},
                       [file, first] {
                           PreviewRun run = runPreview(file, first, kTurns);
                           run.sample.ms = medianOf(run.turnsMs);
                           run.sample.peakMB = run.sample.treePeakMB;
                           return run.sample;
                       },
                       {}};
    comparison.reference = {QStringLiteral("pdftoppm"),
                            {},
                            [file, first, size] {
                                const Sample one = pdftoppm(file, first, first, size);
                                Sample many = pdftoppm(file, first, first + kTurns, size);
                                many.ok = many.ok && one.ok;
                                many.ms = (many.ms - one.ms) / kTurns;
                                return many;
                            },
                            {}};
    comparison.rounds = 5;
    return compare(comparison);
}

Result compareFirstPage(const QString& title, const QString& file, const QSize& size) {
    Comparison comparison;
    comparison.title = title;
    comparison.processModel = QStringLiteral("whole process vs whole process (first page on screen vs one page)");
    comparison.durability = QStringLiteral("neither flushes");
    comparison.ours = {QStringLiteral("preview"),
                       {},
                       [file] {
                           PreviewRun run = runPreview(file, 1, 1);
                           run.sample.ms = run.firstPageMs;
                           run.sample.peakMB = run.sample.treePeakMB;
                           return run.sample;
                       },
                       {}};
    comparison.reference = {QStringLiteral("pdftoppm"), {}, [file, size] { return pdftoppm(file, 1, 1, size); }, {}};
    comparison.rounds = 5;
    return compare(comparison);
}

Result compareBomb(const QString& file, const QSize& size) {
    Comparison comparison;
    comparison.title = QStringLiteral("bomb on page 3 of 5: all pages (memory: app and helpers)");
    comparison.processModel = QStringLiteral("whole process vs whole process");
    comparison.durability = QStringLiteral("neither flushes");
    comparison.ours = {QStringLiteral("preview"),
                       {},
                       [file] {
                           PreviewRun run = runPreview(file, 1, 4);
                           run.sample.peakMB = run.sample.treePeakMB;
                           return run.sample;
                       },
                       {}};
    comparison.reference = {QStringLiteral("pdftoppm"), {}, [file, size] { return pdftoppm(file, 1, 5, size); }, {}};
    comparison.rounds = 3;
    return compare(comparison);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", pathOf(QStringLiteral("home")).toUtf8());
    qputenv("XDG_DATA_HOME", pathOf(QStringLiteral("home/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", pathOf(QStringLiteral("home/config")).toUtf8());
    qputenv("XDG_CACHE_HOME", pathOf(QStringLiteral("home/cache")).toUtf8());
    const QString five = pathOf(QStringLiteral("5000.pdf"));
    const QString hundred = pathOf(QStringLiteral("100000.pdf"));
    const QString bomb = pathOf(QStringLiteral("bomb.pdf"));
    writeTextPdf(five, 5000);
    writeTextPdf(hundred, 100000);
    QFile bombFile(bomb);
    if (bombFile.open(QIODevice::WriteOnly)) bombFile.write(HostilePDFs::contentBomb(5, 2, 1024, 3));
    bombFile.close();
    const QSize size = drawnSize(five);
    std::printf("pages drawn at %d x %d pixels\n", size.width(), size.height());
    if (size.isEmpty()) return 1;

    QList<Result> results;
    results << compareTurns(QStringLiteral("turns near page 1 of 5,000"), five, 2, size);
    results << compareTurns(QStringLiteral("turns near page 4,900 of 5,000"), five, 4900, size);
    results << compareFirstPage(QStringLiteral("first page of 100,000 pages"), hundred, size);
    results << compareBomb(bomb, size);
    printSummary(results);
    if (results[0].ok && results[1].ok)
        std::printf("deep turns / shallow turns: %.2f\n", results[1].ours.median() / results[0].ours.median());
    return exitStatus(results);
}
