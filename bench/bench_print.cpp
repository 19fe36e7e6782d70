// Printing a 500-page text PDF, whole process against whole process (our paths run by this
// binary in a process of its own):
//  - to a PDF file, as the panel does (the document's own pages cut into a new document and
//    written) against `qpdf --empty --pages doc.pdf 1-500 -- out.pdf`; both flush;
//  - drawing the pages into a PDF printer (what destinations without PDF get) against
//    `pdftocairo -pdf doc.pdf out.pdf`, which draws them into a PDF too; neither flushes.

#include <QApplication>
#include <QFile>
#include <QFileInfo>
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

const char* const kPrintOnce = "--print-once";
const char* const kDrawOnce = "--draw-once";

// The pages drawn into a PDF printer, as a destination without PDF gets them.
bool drawOnce() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(source().output());
    return drawPrintPages(&printer, toFileRequest());
}

double jobPerDocument() {
    return double(QFile(source().output()).size()) / double(source().documentBytes());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && qstrcmp(argv[1], kPrintOnce) == 0) {
        // Our print to a file, as the panel runs it, in a process of its own.
        QCoreApplication app(argc, argv);
        return PrintDelivery::deliver(toFileRequest(), nullptr).printed ? 0 : 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], kDrawOnce) == 0) return drawOnce() ? 0 : 1;
    source();
    const auto removeOutput = [] { QFile::remove(source().output()); };

    BenchSupport::Comparison print;
    print.title = QStringLiteral("print 500 pages to a PDF file");
    print.processModel = QStringLiteral("whole process vs whole process");
    print.durability = QStringLiteral("both flush (fsync of the output and its folder)");
    print.rounds = 5;
    print.ours = {QStringLiteral("ours"), removeOutput, [] { return BenchSupport::runSelf({kPrintOnce}); }, {}};
    print.reference = {
        QStringLiteral("qpdf"),
        removeOutput,
        [] {
            return BenchSupport::withFlush(BenchSupport::runProcess("qpdf", qpdfArguments()), [] {
                return BenchSupport::fsyncPaths({source().output(), QFileInfo(source().output()).path()});
            });
        },
        {}};
    QList<BenchSupport::Result> results{BenchSupport::compare(print)};
    std::printf("  job / document bytes: %.2f (the last round's)\n", jobPerDocument());

    BenchSupport::Comparison drawn;
    drawn.title = QStringLiteral("draw 500 pages into a PDF printer");
    drawn.processModel = QStringLiteral("whole process vs whole process");
    drawn.durability = QStringLiteral("neither flushes");
    drawn.rounds = 3;
    drawn.ours = {QStringLiteral("ours"), removeOutput, [] { return BenchSupport::runSelf({kDrawOnce}); }, {}};
    drawn.reference = {
        QStringLiteral("pdftocairo"),
        removeOutput,
        [] {
            return BenchSupport::runProcess("pdftocairo", {"-pdf", source().document(), source().output()});
        },
        {}};
    results << BenchSupport::compare(drawn);
    BenchSupport::printSummary(results);
    return BenchSupport::exitStatus(results);
}
