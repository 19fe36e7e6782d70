// PDF to photos of 50 pages: the tool's drawing and saving path, side by side with
//   pdftoppm -jpeg -r 144 in.pdf out
// on the same 50-page text PDF (the tool draws at the screen's scale, at least 2: 144 dpi).
// Whole process against whole process: our path runs in a process of this binary, pdftoppm is
// the command. Both flush: each of our photos is synced as it is saved, and each pdftoppm round
// ends with an fsync of every page it wrote. Our photos go to the photo library of a temporary
// HOME.
//
// Run: build/bench/bench_pdf_to_photos
// The child mode (`--our-path <pdf>`) is our path alone.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "BenchSupport.h"
#include "pagetools/PageImage.h"
#include "pagetools/PageImagesToPhotos.h"
#include "platform/media/PHPhotoLibrary.h"

namespace {

constexpr int kPages = 50;
const char* const kChildFlag = "--our-path";

// The screen's path: the grid's load, then every page drawn and added to the library.
bool ourPath(const QString& pdf) {
    return writePageImagesToPhotos(loadPageImages(pdf)).isEmpty();
}

QStringList pdftoppmArguments(const QString& pdf, const QString& outputFolder) {
    return {"-jpeg", "-r", "144", pdf, outputFolder + "/page"};
}

void emptyFolder(const QString& path) {
    QDir(path).removeRecursively();
    QDir().mkpath(path);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Our path in a process of its own keeps the parent's HOME.
    const bool child = argc == 3 && qstrcmp(argv[1], kChildFlag) == 0;
    QTemporaryDir home;
    if (!child) {
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit());
    }
    QGuiApplication app(argc, argv);
    if (child) return ourPath(QString::fromLocal8Bit(argv[2])) ? 0 : 1;

    QTemporaryDir work;
    const QString pdf = work.filePath("fifty.pdf");
    const QString scratch = work.filePath("pdftoppm");
    BenchSupport::writeSamplePdf(pdf, kPages, 40);

    BenchSupport::Comparison photos;
    photos.title = QStringLiteral("50 pages to photos at 144 dpi");
    photos.processModel = QStringLiteral("whole process vs whole process");
    photos.durability = QStringLiteral("both flush (fsync of every photo)");
    photos.rounds = 5;
    photos.ours = {QStringLiteral("ours"),
                   [] { emptyFolder(PHPhotoLibrary::libraryPath()); },
                   [&] {
                       return BenchSupport::runSelf({kChildFlag, pdf});
                   },
                   {}};
    photos.reference = {QStringLiteral("pdftoppm"),
                        [&] { emptyFolder(scratch); },
                        [&] {
                            return BenchSupport::withFlush(
                                BenchSupport::runProcess("pdftoppm", pdftoppmArguments(pdf, scratch)), [&] {
                                    QStringList written;
                                    for (const QString& name : QDir(scratch).entryList(QDir::Files))
                                        written << QDir(scratch).filePath(name);
                                    return BenchSupport::fsyncPaths(written);
                                });
                        },
                        {}};
    const BenchSupport::Result result = BenchSupport::compare(photos);
    std::printf("  photos: ours %lld, pdftoppm %lld\n",
                qlonglong(QDir(PHPhotoLibrary::libraryPath()).entryList(QDir::Files).size()),
                qlonglong(QDir(scratch).entryList(QDir::Files).size()));
    BenchSupport::printSummary({result});
    return BenchSupport::exitStatus({result});
}
