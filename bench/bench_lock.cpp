// Lock and unlock of a 500-page text PDF, in process against qpdf's library in process on the
// same file: our paths exactly as the screens run them (LockPDFVC::lockDocument, including its
// check that the written file opens with the password and shows every page;
// ConvertionsVC::unlockAndSave) and qpdf opening the file and writing it with AES-256 (lock) or
// without encryption (unlock). A summary prints the medians, the ratio ours / qpdf and the peak
// memory of each path run once in a child process of this binary under GNU time. Files live in
// /dev/shm when it exists: our writes flush to the disk (qpdf's do not), and on a shared disk
// that flush alone varies by tens of milliseconds; the comparison is of the work.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QTemporaryDir>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include "BenchSupport.h"
#include "conversions/ConvertionsVC.h"
#include "documents/LocalFileManager.h"
#include "pagetools/LockPDFVC.h"
#include "platform/foundation/AtomicFileWriter.h"
#include "platform/foundation/URL.h"

namespace {

constexpr const char* kFilesVariable = "TAVRICK_BENCH_LOCK_FILES";
const QString kPassword = QStringLiteral("bench-password");

struct Files {
    QString dir;
    QString plain() const { return dir + "/plain.pdf"; }
    QString locked() const { return dir + "/locked.pdf"; }
    QString picked() const { return dir + "/picked.pdf"; }  // the unlock flow removes its input
    QString qpdfOutput() const { return dir + "/qpdf-out.pdf"; }
};

Files& files() {
    static Files instance;
    return instance;
}

void emptyAppFolder() {
    const QString folder = urlPath(LocalFileManager().rootFolderURL());
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
}

void pickLockedCopy() {
    QFile::remove(files().picked());
    QFile::copy(files().locked(), files().picked());
}

bool ourLock() {
    // As the screen locks a batch of one: the file left to the page cache, then the folder synced.
    const QUrl folder = LocalFileManager().rootFolderURL();
    const PDFFile chosen(QStringLiteral("plain.pdf"), fileURLWithPath(files().plain()));
    const bool locked = LockPDFVC::lockDocument(chosen, kPassword, folder, FileDurability::endOfBatch);
    syncFolderToDisk(urlPath(folder));
    return locked;
}
bool ourUnlock() {
    return ConvertionsVC::unlockAndSave(fileURLWithPath(files().picked()), kPassword, LocalFileManager());
}
bool qpdfLock() {
    QPDF qpdf;
    qpdf.processFile(files().plain().toLocal8Bit().constData());
    QPDFWriter writer(qpdf, files().qpdfOutput().toLocal8Bit().constData());
    const std::string password = kPassword.toStdString();
    writer.setR6EncryptionParameters(password.c_str(), password.c_str(), true, true, true, true, true, true,
                                     qpdf_r3p_full, true);
    writer.write();
    return true;
}
bool qpdfUnlock() {
    QPDF qpdf;
    qpdf.processFile(files().locked().toLocal8Bit().constData(), kPassword.toStdString().c_str());
    QPDFWriter writer(qpdf, files().qpdfOutput().toLocal8Bit().constData());
    writer.setPreserveEncryption(false);
    writer.write();
    return true;
}

struct Path {
    bool (*run)();
    void (*prepare)();
};

const QMap<QString, Path>& paths() {
    static const QMap<QString, Path> all{{"ours/lock", {ourLock, emptyAppFolder}},
                                         {"qpdf/lock", {qpdfLock, [] {}}},
                                         {"ours/unlock",
                                          {ourUnlock,
                                           [] {
                                               emptyAppFolder();
                                               pickLockedCopy();
                                           }}},
                                         {"qpdf/unlock", {qpdfUnlock, [] {}}}};
    return all;
}

void BM_Path(benchmark::State& state, const QString& name) {
    const Path path = paths().value(name);
    for (auto _ : state) {
        state.PauseTiming();
        path.prepare();
        state.ResumeTiming();
        if (!path.run()) state.SkipWithError("failed");
    }
}

void makeInputs() {
    BenchSupport::writeSamplePdf(files().plain(), 500, 30);
    qpdfLock();
    QFile::rename(files().qpdfOutput(), files().locked());
}

}  // namespace

// A folder in memory when the system has one, else the usual temporary folder.
QString scratchTemplate() {
    return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/tavrick-bench-XXXXXX") : QString();
}

int main(int argc, char** argv) {
    QTemporaryDir home(scratchTemplate());
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit());
    if (argc == 3 && qstrcmp(argv[1], "--path") == 0) {
        // One path run once on its own, for its peak memory.
        QCoreApplication app(argc, argv);
        files().dir = QString::fromLocal8Bit(qgetenv(kFilesVariable));
        const Path path = paths().value(QString::fromLocal8Bit(argv[2]));
        path.prepare();
        return path.run() ? 0 : 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // fonts, for drawing the input
    QTemporaryDir inputs(scratchTemplate());
    files().dir = inputs.path();
    qputenv(kFilesVariable, inputs.path().toLocal8Bit());
    makeInputs();
    for (const QString& name : paths().keys()) {
        benchmark::RegisterBenchmark(name.toStdString().c_str(), BM_Path, name)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Repetitions(7)
            ->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    BenchSupport::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-8s %10s %10s %7s %12s %12s\n", "path", "ours ms", "qpdf ms", "ratio", "ours peak", "qpdf peak");
    for (const QString& operation : {QStringLiteral("lock"), QStringLiteral("unlock")}) {
        const double ours = reporter.millis.value("ours/" + operation);
        const double qpdf = reporter.millis.value("qpdf/" + operation);
        const auto peak = [&](const QString& name) {
            return BenchSupport::peakMemoryOf(files().dir + "/peak.txt", QCoreApplication::applicationFilePath(),
                                              {"--path", name}) /
                   1024.0;
        };
        std::printf("%-8s %10.1f %10.1f %7.2f %9.1f MiB %9.1f MiB\n", qPrintable(operation), ours, qpdf,
                    qpdf > 0 ? ours / qpdf : 0.0, peak("ours/" + operation), peak("qpdf/" + operation));
    }
    return 0;
}
