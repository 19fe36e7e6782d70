// Photos to PDF of 50 twelve-megapixel JPEGs: the writer the photos tool uses, side by side with
// `img2pdf` on the same files, whole process against whole process; both flush (our write syncs
// the file and its folder, img2pdf's round ends with the same fsyncs). At the end it prints
// whether every page's JPEG stream is the photo file byte for byte.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_photos_to_pdf
// The child mode (`--write-photos <photo folder> <output folder>`) is our path alone.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent>
#include <algorithm>
#include <cstdio>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include "BenchSupport.h"
#include "conversions/ImagePagesPDFWriter.h"
#include "documents/LocalFileManager.h"

namespace {

constexpr int kPhotos = 50;
constexpr int kPhotoWidth = 4000;
constexpr int kPhotoHeight = 3000;
constexpr int kJPEGQuality = 90;
const char* const kChildFlag = "--write-photos";

// A store that writes into a folder of the bench's choosing.
class FolderStore : public LocalFileManager {
public:
    explicit FolderStore(const QString& folder) : folder_(folder) {}
    QUrl rootFolderURL() const override { return QUrl::fromLocalFile(folder_ + QLatin1Char('/')); }

private:
    QString folder_;
};

QStringList photoPaths(const QString& folder) {
    const QDir dir(folder);
    QStringList paths;
    for (const QString& name : dir.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

// A photo-like picture: smooth light with grain, different for every seed; some 4 MB as JPEG.
void writePhoto(const QString& path, quint32 seed) {
    QImage image(kPhotoWidth, kPhotoHeight, QImage::Format_RGB32);
    QRandomGenerator grain(seed);
    for (int y = 0; y < kPhotoHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kPhotoWidth; ++x) {
            const int noise = int(grain.generate() & 31);
            line[x] =
                qRgb((x / 16 + int(seed) * 9 + noise) & 255, (y / 12 + noise) & 255, ((x + y) / 28 + noise) & 255);
        }
    }
    image.save(path, "JPEG", kJPEGQuality);
}

// The photos, made in a temporary folder, or kept in TAVRICK_BENCH_PHOTOS between runs (made
// there when it holds fewer).
class Photos {
public:
    Photos() : folder_(qEnvironmentVariable("TAVRICK_BENCH_PHOTOS", dir_.path())) {
        QDir().mkpath(folder_);
        if (photoPaths(folder_).size() != kPhotos) {
            QList<int> seeds;
            for (int i = 0; i < kPhotos; ++i) seeds << i;
            QThreadPool pool;
            pool.setMaxThreadCount(3);
            QtConcurrent::blockingMap(&pool, seeds, [this](int seed) {
                writePhoto(QDir(folder_).filePath(QStringLiteral("photo%1.jpg").arg(seed, 2, 10, QLatin1Char('0'))),
                           quint32(seed));
            });
        }
        qint64 bytes = 0;
        for (const QString& path : photoPaths(folder_)) bytes += QFile(path).size();
        std::printf("%d photos of %d x %d, %.1f MiB in all\n", kPhotos, kPhotoWidth, kPhotoHeight,
                    double(bytes) / (1 << 20));
    }
    QString folder() const { return folder_; }
    QString outputFolder() const { return dir_.filePath(QStringLiteral("out")); }

private:
    QTemporaryDir dir_;
    QString folder_;
};

Photos& photos() {
    static Photos instance;
    return instance;
}

// True when page i's image stream of the PDF is photo i's file, byte for byte, for every page.
bool streamsAreThePhotos(const QString& pdf) {
    const QStringList paths = photoPaths(photos().folder());
    QPDF qpdf;
    qpdf.processFile(pdf.toLocal8Bit().constData());
    const auto pages = QPDFPageDocumentHelper(qpdf).getAllPages();
    if (int(pages.size()) != paths.size()) return false;
    for (int i = 0; i < paths.size(); ++i) {
        auto images = QPDFPageObjectHelper(pages[size_t(i)]).getImages();
        if (images.size() != 1) return false;
        const auto data = images.begin()->second.getRawStreamData();
        QFile photo(paths[i]);
        if (!photo.open(QIODevice::ReadOnly)) return false;
        if (photo.readAll() !=
            QByteArray::fromRawData(reinterpret_cast<const char*>(data->getBuffer()), qsizetype(data->getSize())))
            return false;
    }
    return true;
}

int writePhotosAsChild(const QString& folder, const QString& output) {
    ImagePagesPDFWriter writer;
    for (const QString& path : photoPaths(folder)) writer.appendImageFile(path);
    return writer.write(FolderStore(output)) == ImagePagesPDFWriter::Outcome::written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && qstrcmp(argv[1], kChildFlag) == 0) {
        QCoreApplication app(argc, argv);
        return writePhotosAsChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QCoreApplication app(argc, argv);
    const QString output = photos().outputFolder();
    const QString img2pdfOutput = QDir(output).filePath(QStringLiteral("img2pdf.pdf"));
    const auto emptyOutput = [&] {
        QDir(output).removeRecursively();
        QDir().mkpath(output);
    };
    BenchSupport::Comparison comparison;
    comparison.title = QStringLiteral("50 photos of 12 MP to a PDF");
    comparison.processModel = QStringLiteral("whole process vs whole process");
    comparison.durability = QStringLiteral("both flush (fsync of the output and its folder)");
    comparison.rounds = 5;
    comparison.ours = {QStringLiteral("ours"),
                       emptyOutput,
                       [&] {
                           return BenchSupport::runSelf({kChildFlag, photos().folder(), output});
                       },
                       {}};
    comparison.reference = {
        QStringLiteral("img2pdf"),
        emptyOutput,
        [&] {
            return BenchSupport::withFlush(
                BenchSupport::runProcess(QStringLiteral("img2pdf"),
                                         QStringList{"-o", img2pdfOutput} + photoPaths(photos().folder())),
                [&] {
                    return BenchSupport::fsyncPaths({img2pdfOutput, output});
                });
        },
        {}};
    const BenchSupport::Result result = BenchSupport::compare(comparison);
    // The last round was img2pdf's or ours; each side's output is made once more to compare.
    comparison.ours.prepare();
    BenchSupport::runSelf({kChildFlag, photos().folder(), output});
    const QStringList written = QDir(output).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    const QString ours = written.isEmpty() ? QString() : QDir(output).filePath(written.first());
    BenchSupport::runProcess(QStringLiteral("img2pdf"),
                             QStringList{"-o", img2pdfOutput} + photoPaths(photos().folder()));
    std::printf("  JPEG streams are the photo files byte for byte: ours %s, img2pdf %s\n",
                streamsAreThePhotos(ours) ? "yes" : "no", streamsAreThePhotos(img2pdfOutput) ? "yes" : "no");
    BenchSupport::printSummary({result});
    return BenchSupport::exitStatus({result});
}
