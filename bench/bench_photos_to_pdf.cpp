// Photos to PDF of 50 twelve-megapixel JPEGs: the writer the photos tool uses, side by side with
// `img2pdf` on the same files. Each side runs as a child process, so the peak memory reported
// for it (wait4's maximum resident set) is its own. At the end it prints the time ratio of the
// medians, both peaks and whether every page's JPEG stream is the photo file byte for byte.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_photos_to_pdf
// The child mode (`--write-photos <photo folder> <output folder>`) is our path alone.
#include <benchmark/benchmark.h>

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
    // Where a side's last output is kept for the byte comparison.
    QString keptOutput(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QString folder_;
};

Photos& photos() {
    static Photos instance;
    return instance;
}

struct ChildRun {
    double seconds = 0;
    double peakMiB = 0;
    bool succeeded = false;
};

ChildRun runChild(const QStringList& arguments) {
    QList<QByteArray> bytes;
    for (const QString& argument : arguments) bytes << argument.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& argument : bytes) argv.push_back(argument.data());
    argv.push_back(nullptr);
    QElapsedTimer timer;
    timer.start();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    ChildRun run;
    run.seconds = double(timer.nsecsElapsed()) / 1e9;
    run.peakMiB = double(usage.ru_maxrss) / 1024.0;
    run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

struct Side {
    QList<double> seconds;
    double peakMiB = 0;
    QString output;
    double median() const {
        QList<double> sorted = seconds;
        std::sort(sorted.begin(), sorted.end());
        return sorted.isEmpty() ? 0 : sorted[sorted.size() / 2];
    }
};
Side ours;
Side reference;

void measure(benchmark::State& state, Side& side, const QStringList& command, const QString& output) {
    for (auto _ : state) {
        QDir(photos().outputFolder()).removeRecursively();
        QDir().mkpath(photos().outputFolder());
        const ChildRun run = runChild(command);
        if (!run.succeeded) {
            state.SkipWithError("the command failed");
            return;
        }
        state.SetIterationTime(run.seconds);
        side.seconds << run.seconds;
        side.peakMiB = std::max(side.peakMiB, run.peakMiB);
    }
    const QStringList written = QDir(photos().outputFolder()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    side.output =
        output.isEmpty() && !written.isEmpty() ? QDir(photos().outputFolder()).filePath(written.first()) : output;
    const QString kept =
        photos().keptOutput(&side == &ours ? QStringLiteral("ours.pdf") : QStringLiteral("img2pdf.pdf"));
    QFile::remove(kept);
    QFile::rename(side.output, kept);
    side.output = kept;
    state.counters["peak_MiB"] = side.peakMiB;
}

void BM_PhotosToPDF_OurWriter(benchmark::State& state) {
    measure(state, ours,
            {QCoreApplication::applicationFilePath(), QString::fromLatin1(kChildFlag), photos().folder(),
             photos().outputFolder()},
            {});
}
BENCHMARK(BM_PhotosToPDF_OurWriter)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_PhotosToPDF_Img2pdf(benchmark::State& state) {
    const QString output = QDir(photos().outputFolder()).filePath(QStringLiteral("img2pdf.pdf"));
    measure(state, reference,
            QStringList{QStringLiteral("img2pdf"), QStringLiteral("-o"), output} + photoPaths(photos().folder()),
            output);
}
BENCHMARK(BM_PhotosToPDF_Img2pdf)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (ours.seconds.isEmpty() || reference.seconds.isEmpty()) return 0;
    std::printf("time ours / img2pdf (medians): %.2f (%.3f s / %.3f s)\n", ours.median() / reference.median(),
                ours.median(), reference.median());
    std::printf("peak memory: ours %.0f MiB, img2pdf %.0f MiB (ratio %.2f)\n", ours.peakMiB, reference.peakMiB,
                ours.peakMiB / reference.peakMiB);
    std::printf("JPEG streams are the photo files byte for byte: ours %s, img2pdf %s\n",
                streamsAreThePhotos(ours.output) ? "yes" : "no", streamsAreThePhotos(reference.output) ? "yes" : "no");
    return 0;
}
