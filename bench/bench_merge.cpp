// Merging two 500-page PDFs the way the merge screen does (page objects copied into a new
// document, streamed into the file), against `qpdf --empty --pages a.pdf b.pdf -- out.pdf` on the
// same files. Whole process against whole process: our merge runs in a process of this binary
// (`--merge a b out`), which fails when an input gives no pages. Both flush: our write syncs the
// file and its folder, and the reference's round ends with an fsync of its output and folder.
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "pagetools/MergedDocument.h"
#include "platform/foundation/URL.h"
#include "platform/pdf/PDFDocument.h"

namespace {

constexpr int kPages = 500;

// The merge screen's path: both files' pages into a new document, written to output. An input
// that gives no pages fails the merge.
bool mergeFiles(const QString& a, const QString& b, const QString& output) {
    QStringList unread;
    const auto merged = mergedDocument({fileURLWithPath(a), fileURLWithPath(b)}, unread);
    if (!unread.isEmpty()) {
        for (const QString& line : unread) std::fprintf(stderr, "%s\n", qPrintable(line));
        return false;
    }
    return merged->writeToURL(fileURLWithPath(output));
}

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
    QTemporaryDir dir;
    const QString a = dir.filePath("a.pdf"), b = dir.filePath("b.pdf");
    BenchSupport::writeSamplePdf(a, kPages, 30);
    BenchSupport::writeSamplePdf(b, kPages, 30);
    const QString ours = dir.filePath("ours.pdf"), qpdf = dir.filePath("qpdf.pdf");

    BenchSupport::Comparison merge;
    merge.title = QStringLiteral("merge 2 x 500 pages");
    merge.processModel = QStringLiteral("whole process vs whole process");
    merge.durability = QStringLiteral("both flush (fsync of the output and its folder)");
    merge.ours = {QStringLiteral("ours"),
                  [&] { QFile::remove(ours); },
                  [&] {
                      return BenchSupport::runSelf({"--merge", a, b, ours});
                  },
                  {}};
    merge.reference = {QStringLiteral("qpdf"),
                       [&] { QFile::remove(qpdf); },
                       [&] {
                           return BenchSupport::withFlush(
                               BenchSupport::runProcess("qpdf", {"--empty", "--pages", a, b, "--", qpdf}), [&] {
                                   return BenchSupport::fsyncPaths({qpdf, dir.path()});
                               });
                       },
                       {}};
    const BenchSupport::Result result = BenchSupport::compare(merge);
    std::printf("  output bytes: ours %lld, qpdf %lld\n", QFile(ours).size(), QFile(qpdf).size());

    // A missing input must fail the merge, not write an empty document.
    const bool refused = !BenchSupport::runSelf({"--merge", a, dir.filePath("missing.pdf"), ours}).ok;
    std::printf("  a missing input fails the merge: %s\n", refused ? "yes" : "NO");
    BenchSupport::printSummary({result});
    return refused ? BenchSupport::exitStatus({result}) : 1;
}
