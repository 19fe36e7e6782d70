// Launching the app, whole process against whole process: the real `tavrick` executable runs in
// a private HOME and XDG folders with its --measure-launch switch, which quits once the window
// has drawn and the list has read every row (page count and thumbnail). Against it, the reference
// tools doing the same work on the same files in one shell, one process per document as a
// desktop tool would: `qpdf --show-npages` for the page counts, pdftoppm for the first-page
// thumbnails (120 pixels wide, the scale of ours, JPEG at quality 100 as ours).
//
//  - warm launch (a launch before it read everything) over 1,000 ten-page documents and over
//    20,000 one-page documents: the whole run against the qpdf loop; nothing is written;
//  - cold launch (no thumbnails, nothing known) over 300 documents of 500 pages and 1,000 of ten:
//    processor time of the app and its helpers against the pdftoppm loop's; both flush (our
//    thumbnails are synced as they are written, the loop's round ends with an fsync of each);
//  - eight documents whose page is a content-stream bomb, and one normal document: the memory of
//    the app and its helpers together at their peak against the pdftoppm loop's.
//
// Run: build/bench/bench_launch [filter]  (only the comparisons whose title contains filter;
// TAVRICK_EXECUTABLE overrides where the app is looked for).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "../tests/platform/pdf/HostilePDFs.h"
#include "BenchSupport.h"
#include "documents/LocalFileManager.h"
#include "platform/foundation/URL.h"

namespace {

using BenchSupport::Sample;

// A private home whose app folder holds `documents` copies of one document of `pages` pages, and
// `bombs` content-stream bombs.
class LaunchHome {
public:
    LaunchHome(int documents, int pages, int bombs = 0) {
        activate();
        folder_ = urlPath(LocalFileManager().rootFolderURL());
        const QString sample = home_.filePath("sample.pdf");
        BenchSupport::writeSamplePdf(sample, pages, 6);
        for (int i = 0; i < documents; ++i)
            QFile::copy(sample, folder_ + QStringLiteral("/Report %1.pdf").arg(i, 5, 10, QLatin1Char('0')));
        const QByteArray bomb = bombs > 0 ? HostilePDFs::contentStreamBomb(1024) : QByteArray();
        for (int i = 0; i < bombs; ++i) {
            QFile file(folder_ + QStringLiteral("/Bomb %1.pdf").arg(i));
            if (file.open(QIODevice::WriteOnly)) file.write(bomb);
        }
        thumbnails_ = home_.filePath("reference");
        QDir().mkpath(thumbnails_);
    }
    // Makes this home the one a child process sees.
    void activate() const {
        qputenv("HOME", home_.path().toUtf8());
        qputenv("XDG_DATA_HOME", home_.filePath("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", home_.filePath("config").toUtf8());
        qputenv("XDG_CACHE_HOME", home_.filePath("cache").toUtf8());
    }
    // Thumbnails and everything known of the documents go: the next launch is a cold one.
    void forget() const {
        QDir(folder_ + QStringLiteral("/.TavrickThumbs")).removeRecursively();
        QDir(thumbnails_).removeRecursively();
        QDir().mkpath(thumbnails_);
    }
    const QString& folder() const { return folder_; }
    const QString& referenceThumbnails() const { return thumbnails_; }

private:
    QTemporaryDir home_;
    QString folder_;
    QString thumbnails_;
};

QString tavrickExecutable() {
    const QByteArray configured = qgetenv("TAVRICK_EXECUTABLE");
    if (!configured.isEmpty()) return QString::fromLocal8Bit(configured);
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../tavrick"));
}

// One launch of the app in home, until it has drawn and listed everything; not ok when it did
// not list its folder or not every row.
Sample launch(const LaunchHome& home, qsizetype rows, bool sampleTree = false) {
    home.activate();
    BenchSupport::ProcessOptions options;
    options.sampleTree = sampleTree;
    Sample sample = BenchSupport::runProcess(tavrickExecutable(), {QStringLiteral("--measure-launch")}, options);
    sample.ok = sample.ok && sample.markMs("listed") > 0 && sample.valueOf("rows").toLongLong() == rows;
    return sample;
}

// The reference tools over every document of the folder in one shell.
const char* const kPageCountLoop = "for f in \"$1\"/*.pdf; do qpdf --show-npages \"$f\" >/dev/null; done";
const char* const kThumbnailLoop =
    "i=0; for f in \"$1\"/*.pdf; do i=$((i+1)); pdftoppm -f 1 -l 1 -scale-to-x 120 -scale-to-y -1 -jpeg "
    "-jpegopt quality=100 -singlefile \"$f\" \"$2/$i\"; done";

Sample pageCountLoop(const LaunchHome& home) {
    Sample sample = BenchSupport::runProcess("sh", {"-c", kPageCountLoop, "sh", home.folder()});
    sample.ok = true;  // qpdf fails on a file that is no readable PDF, as the list shows such a row too
    return sample;
}

Sample thumbnailLoop(const LaunchHome& home, bool sampleTree = false) {
    BenchSupport::ProcessOptions options;
    options.sampleTree = sampleTree;
    Sample sample = BenchSupport::runProcess(
        "sh", {"-c", kThumbnailLoop, "sh", home.folder(), home.referenceThumbnails()}, options);
    sample.ok = true;  // pdftoppm fails on a file it cannot draw, as the list shows such a row without picture
    return BenchSupport::withFlush(sample, [&] {
        QStringList written;
        for (const QString& name : QDir(home.referenceThumbnails()).entryList(QDir::Files))
            written << home.referenceThumbnails() + '/' + name;
        return BenchSupport::fsyncPaths(written);
    });
}

// The median of a mark over the launches of a comparison.
class Marks {
public:
    void note(const Sample& sample) {
        listed_ << sample.markMs("listed");
        firstFrame_ << sample.markMs("first-frame");
    }
    void print() const {
        BenchSupport::SideFigures listed{listed_}, firstFrame{firstFrame_};
        std::printf(
            "  ours, from its start: first frame median %.1f ms (min %.1f, max %.1f), whole list median %.1f ms "
            "(min %.1f, max %.1f)\n",
            firstFrame.median(), firstFrame.minimum(), firstFrame.maximum(), listed.median(), listed.minimum(),
            listed.maximum());
    }

private:
    QList<double> listed_, firstFrame_;
};

BenchSupport::Result warmLaunch(const QString& title, const LaunchHome& home, qsizetype rows, int rounds) {
    launch(home, rows);  // reads everything: the measured launches find it known
    Marks marks;
    BenchSupport::Comparison comparison;
    comparison.title = title;
    comparison.processModel = QStringLiteral("whole process vs whole process (qpdf --show-npages per document)");
    comparison.durability = QStringLiteral("nothing is written");
    comparison.rounds = rounds;
    comparison.ours = {QStringLiteral("ours"),
                       {},
                       [&] {
                           const Sample sample = launch(home, rows);
                           marks.note(sample);
                           return sample;
                       },
                       {}};
    comparison.reference = {QStringLiteral("qpdf loop"), {}, [&] { return pageCountLoop(home); }, {}};
    const BenchSupport::Result result = BenchSupport::compare(comparison);
    marks.print();
    return result;
}

BenchSupport::Result coldLaunch(const QString& title, const LaunchHome& home, qsizetype rows, int rounds) {
    Marks marks;
    BenchSupport::Comparison comparison;
    comparison.title = title;
    comparison.processModel =
        QStringLiteral("whole process vs whole process (pdftoppm per document); app and helpers together");
    comparison.durability = QStringLiteral("both flush (fsync of every thumbnail)");
    comparison.rounds = rounds;
    comparison.metric = BenchSupport::Metric::processorTime;
    comparison.ours = {QStringLiteral("ours"),
                       [&] { home.forget(); },
                       [&] {
                           const Sample sample = launch(home, rows);
                           marks.note(sample);
                           return sample;
                       },
                       {}};
    comparison.reference = {
        QStringLiteral("pdftoppm"), [&] { home.forget(); }, [&] { return thumbnailLoop(home); }, {}};
    const BenchSupport::Result result = BenchSupport::compare(comparison);
    marks.print();
    return result;
}

BenchSupport::Result bombs(const LaunchHome& home) {
    BenchSupport::Comparison comparison;
    comparison.title = QStringLiteral("cold launch, 8 content bombs + 1 document");
    comparison.processModel = QStringLiteral("whole process vs whole process, each with its children");
    comparison.durability = QStringLiteral("both flush (fsync of every thumbnail)");
    comparison.rounds = 3;
    comparison.ours = {QStringLiteral("ours"), [&] { home.forget(); }, [&] { return launch(home, 9, true); }, {}};
    comparison.reference = {
        QStringLiteral("pdftoppm"), [&] { home.forget(); }, [&] { return thumbnailLoop(home, true); }, {}};
    return BenchSupport::compare(comparison);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tavrick"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tavrick"));
    const QString filter = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const auto wanted = [&](const QString& title) { return filter.isEmpty() || title.contains(filter); };

    QList<BenchSupport::Result> results;
    if (wanted("warm launch, 1000")) {
        const LaunchHome home(1000, 10);
        results << warmLaunch(QStringLiteral("warm launch, 1000 docs of 10 pages"), home, 1000, 5);
    }
    if (wanted("warm launch, 20000")) {
        const LaunchHome home(20000, 1);
        results << warmLaunch(QStringLiteral("warm launch, 20000 docs of 1 page"), home, 20000, 3);
    }
    if (wanted("cold launch, 300")) {
        const LaunchHome home(300, 500);
        results << coldLaunch(QStringLiteral("cold launch, 300 docs of 500 pages"), home, 300, 3);
    }
    if (wanted("cold launch, 1000")) {
        const LaunchHome home(1000, 10);
        results << coldLaunch(QStringLiteral("cold launch, 1000 docs of 10 pages"), home, 1000, 3);
    }
    if (wanted("bombs")) {
        const LaunchHome home(1, 10, 8);
        results << bombs(home);
    }
    BenchSupport::printSummary(results);
    return BenchSupport::exitStatus(results);
}
