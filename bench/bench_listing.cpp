// Listing a documents folder of 1,000 ten-page PDFs with their page counts, in process against
// the reference's library in process (libqpdf opening each file and counting its pages):
//  - known: thumbnails made and the documents read by an earlier run, nothing of them in this
//    process's memory (what a launch after the first finds: the notes on disk answer);
//  - changed: thumbnails made, every document changed since (each is read again by a helper).
// Nothing is written to keep: neither flushes. The peak memory of each side comes from a run of
// it alone in a process of its own (`--side NAME`).
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <qpdf/QPDF.hh>

#include "BenchSupport.h"
#include "documents/LocalFileManager.h"
#include "platform/foundation/URL.h"
#include "platform/pdf/PDFFileFacts.h"

namespace {

constexpr int kDocuments = 1000;
constexpr int kPagesPerDocument = 10;
constexpr const char* kFolderVariable = "TAVRICK_BENCH_LISTING_FOLDER";

QString folder() {
    return QString::fromLocal8Bit(qgetenv(kFolderVariable));
}

QStringList documents() {
    QStringList paths;
    for (const QString& name : QDir(folder()).entryList({"*.pdf"}, QDir::Files)) paths << folder() + '/' + name;
    return paths;
}

// Gives every document a new modification time, so that nothing read before counts as current.
void touchDocuments() {
    const QDateTime now = QDateTime::currentDateTime();
    for (const QString& path : documents()) {
        QFile file(path);
        if (file.open(QIODevice::ReadWrite)) file.setFileTime(now, QFileDevice::FileModificationTime);
    }
}

// The folder as the home list reads it, every row with its page count.
bool ourListing() {
    PDFFileFacts::forgetAll();
    const auto files = LocalFileManager().listFiles(fileURLWithPath(folder(), true), SortyFileType::date);
    return files.size() == kDocuments && std::all_of(files.cbegin(), files.cend(), [](const auto& file) {
               return file->pagesCount == QStringLiteral("10 pages");
           });
}

bool qpdfPageCounts() {
    for (const QString& path : documents()) {
        QPDF qpdf;
        qpdf.setSuppressWarnings(true);
        qpdf.processFile(path.toLocal8Bit().constData());
        if (qpdf.getAllPages().size() != size_t(kPagesPerDocument)) return false;
    }
    return true;
}

const QMap<QString, std::function<bool()>>& sides() {
    static const QMap<QString, std::function<bool()>> all{{"ours", ourListing}, {"qpdf", qpdfPageCounts}};
    return all;
}

BenchSupport::Side side(const QString& name, std::function<void()> prepare = {}) {
    return {name, std::move(prepare), [name] { return BenchSupport::runInProcess(sides().value(name)); },
            [name] {
                return BenchSupport::runSelf({"--side", name}).peakMB;
            }};
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--side") == 0) return sides().value(QString::fromLatin1(argv[2]))() ? 0 : 1;
    QTemporaryDir dir;
    const QString sample = dir.filePath("sample.pdf.source");
    BenchSupport::writeSamplePdf(sample, kPagesPerDocument, 40);
    QDir().mkpath(dir.filePath("docs"));
    for (int i = 0; i < kDocuments; ++i)
        QFile::copy(sample, dir.filePath(QStringLiteral("docs/Document %1.pdf").arg(i, 4, 10, QLatin1Char('0'))));
    qputenv(kFolderVariable, dir.filePath("docs").toLocal8Bit());
    ourListing();  // thumbnails and notes

    QList<BenchSupport::Result> results;
    BenchSupport::Comparison known;
    known.title = QStringLiteral("list 1000 known documents");
    known.processModel = QStringLiteral("in process vs libqpdf in process");
    known.durability = QStringLiteral("nothing is written");
    known.ours = side("ours");
    known.reference = side("qpdf");
    results << BenchSupport::compare(known);

    BenchSupport::Comparison changed;
    changed.title = QStringLiteral("list 1000 changed documents");
    changed.processModel = known.processModel;
    changed.durability = known.durability;
    changed.rounds = 3;
    changed.ours = side("ours", touchDocuments);
    changed.reference = side("qpdf", touchDocuments);
    results << BenchSupport::compare(changed);
    BenchSupport::printSummary(results);
    return BenchSupport::exitStatus(results);
}
