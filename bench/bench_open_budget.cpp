// The open budget on hostile PDFs among normal ones, whole process against whole process under
// the same time limit (the budget): each file read as the document list reads it (page count
// and a 120 x 240 first-page thumbnail, by its checking helper) in a fresh process of this binary
// (`--probe FILE`), against the reference tools doing the same work in one shell: `qpdf
// --show-npages` and pdftoppm drawing the first page 120 pixels wide. Nothing is written to
// keep: neither flushes. A process at the limit is killed, and its round counts the limit; a
// refusal (ours "unreadable", a reference tool's error exit) is a verdict and its round counts too.
// Also the open of a 100,000-kid page tree, ours (`--open FILE`) against `qpdf --show-npages`.
//
// The files stay in <temp>/tavrick-bench-hostile/ for timing other tools on them.
#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>
#include <cstdio>

#include "BenchSupport.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFFileProbe.h"
#include "platform/pdf/PDFOpenBudget.h"
#include "platform/pdf/PDFSummaryNames.h"
#include "tests/platform/pdf/HostilePDFs.h"

namespace {

struct Fixture {
    const char* name;
    QByteArray bytes;
};

QString folder() {
    return QDir::temp().filePath("tavrick-bench-hostile");
}

const QList<Fixture>& fixtures() {
    static const QList<Fixture> all{{"normal-10-pages", PDFFixtures::textPDF(QStringList(10, "A page of text"))},
                                    {"deep-1025", HostilePDFs::deepPageTree(1025)},
                                    {"deep-20000", HostilePDFs::deepPageTree(20000)},
                                    {"cycle", HostilePDFs::cyclicPageTree()},
                                    {"slow-to-draw", HostilePDFs::slowToDraw()},
                                    {"kids-100000", HostilePDFs::widePageTree(100000)},
                                    {"page-listed-100000-times", HostilePDFs::pageListedTimes(100000)},
                                    {"object-stream-bomb", HostilePDFs::objectStreamBomb(4096)},
                                    {"normal-1-page", PDFFixtures::textPDF({"One page"})}};
    return all;
}

QString pathOf(const Fixture& fixture) {
    return folder() + '/' + fixture.name + ".pdf";
}

void writeFixtures() {
    QDir().mkpath(folder());
    for (const Fixture& fixture : fixtures()) {
        QSaveFile file(pathOf(fixture));
        file.open(QIODevice::WriteOnly);
        file.write(fixture.bytes);
        file.commit();
    }
}

// A round within the limit, or killed at it: either is a measurement.
BenchSupport::Sample limited(const QString& program, const QStringList& arguments, double limitSeconds) {
    BenchSupport::ProcessOptions options;
    options.limitSeconds = limitSeconds;
    BenchSupport::Sample sample = BenchSupport::runProcess(program, arguments, options);
    sample.ok = sample.ok || sample.killed;
    return sample;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--probe") == 0) {
        const PDFFileSummary summary = probePDFFile(QString::fromLocal8Bit(argv[2]), QSize(120, 240));
        std::printf("status %s\npages %d\n", PDFSummaryNames::nameOf(summary.status), summary.pageCount);
        return 0;
    }
    if (argc == 3 && qstrcmp(argv[1], "--open") == 0) {
        const auto document = PDFDocument::fromPath(QString::fromLocal8Bit(argv[2]));
        std::printf("pages %d\n", document ? document->pageCount() : -1);
        return document ? 0 : 1;
    }
    writeFixtures();
    const double budget = double(PDFOpenBudget::timeLimit().count()) / 1000.0;
    // A little over the budget is the helper's start and its kill.
    const double limit = budget + 1.0;
    QList<BenchSupport::Result> results;
    QStringList verdicts;
    for (const Fixture& fixture : fixtures()) {
        const QString path = pathOf(fixture);
        const QString thumbnail = QDir::temp().filePath("tavrick-bench-hostile-ref");
        BenchSupport::Comparison probe;
        probe.title = QStringLiteral("list %1").arg(fixture.name);
        probe.processModel = QStringLiteral("whole process vs whole process, killed at %1 s").arg(limit);
        probe.durability = QStringLiteral("neither flushes");
        probe.rounds = 3;
        QByteArray verdict;
        QByteArray referenceVerdict;
        probe.ours = {QStringLiteral("ours"),
                      {},
                      [&] {
                          BenchSupport::Sample sample =
                              limited(QCoreApplication::applicationFilePath(), {"--probe", path}, limit);
                          verdict = sample.killed ? QByteArray("KILLED") : sample.valueOf("status");
                          return sample;
                      },
                      {}};
        probe.reference = {QStringLiteral("qpdf+pdftoppm"),
                           {},
                           [&] {
                               // A refusal is the tools' verdict on the file, as ours is: the
                               // round counts, and their exit statuses are shown beside ours.
                               BenchSupport::Sample sample =
                                   limited("sh",
                                           {"-c",
                                            "qpdf --show-npages \"$1\" >/dev/null 2>&1; echo \"qpdf $?\"; "
                                            "pdftoppm -f 1 -l 1 -scale-to-x 120 -scale-to-y -1 -png -singlefile \"$1\" "
                                            "\"$2\" 2>/dev/null; echo \"pdftoppm $?\"",
                                            "sh", path, thumbnail},
                                           limit);
                               referenceVerdict = sample.killed ? QByteArray("KILLED")
                                                                : "qpdf exit " + sample.valueOf("qpdf") +
                                                                      ", pdftoppm exit " + sample.valueOf("pdftoppm");
                               return sample;
                           },
                           {}};
        results << BenchSupport::compare(probe);
        verdicts << QStringLiteral("%1: %2 (reference: %3)")
                        .arg(fixture.name, QString::fromLatin1(verdict), QString::fromLatin1(referenceVerdict));
    }

    const QString wide = pathOf(fixtures()[5]);
    BenchSupport::Comparison open;
    open.title = QStringLiteral("open a 100,000-kid page tree");
    open.processModel = QStringLiteral("whole process vs whole process");
    open.durability = QStringLiteral("neither flushes");
    open.rounds = 3;
    open.ours = {QStringLiteral("ours"), {}, [&] { return BenchSupport::runSelf({"--open", wide}); }, {}};
    open.reference = {QStringLiteral("qpdf"),
                      {},
                      [&] {
                          return BenchSupport::runProcess("qpdf", {"--show-npages", wide});
                      },
                      {}};
    results << BenchSupport::compare(open);

    std::printf("\nverdicts (the last round's):\n");
    for (const QString& line : verdicts) std::printf("  %s\n", qPrintable(line));
    BenchSupport::printSummary(results);
    return BenchSupport::exitStatus(results);
}
