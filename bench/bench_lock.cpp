// Lock and unlock of a 500-page text PDF, whole process against whole process on the same file:
// our paths exactly as the screens run them, each in a fresh process of this binary (so every
// lock pays the open check of a file nothing knows yet, as the lock screen does), against the
// qpdf command writing it with AES-256 (lock) or without encryption (unlock).
//  - lock: LockPDFVC::lockDocument as a batch of one (written, checked to open with the password
//    and show every page, then the file system synced once) against
//    `qpdf --encrypt p p 256 -- plain locked`, followed by the same syncfs;
//  - unlock: ConvertionsVC::unlockAndSave (the written file and its folder synced) against
//    `qpdf --password=p --decrypt locked plain`, followed by an fsync of the output and folder.
// Files live in the usual temporary folder, on disk.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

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
    QString qpdfFolder() const { return dir + "/qpdf"; }
    QString qpdfOutput() const { return qpdfFolder() + "/out.pdf"; }
};

Files& files() {
    static Files instance;
    return instance;
}

QString appFolder() {
    return urlPath(LocalFileManager().rootFolderURL());
}

void emptyFolder(const QString& folder) {
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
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

BenchSupport::Sample qpdfLock() {
    const QString password = kPassword;
    return BenchSupport::withFlush(BenchSupport::runProcess("qpdf", {"--encrypt", password, password, "256", "--",
                                                                     files().plain(), files().qpdfOutput()}),
                                   [] { return BenchSupport::syncFileSystemOf(files().qpdfFolder()); });
}

BenchSupport::Sample qpdfUnlock() {
    return BenchSupport::withFlush(BenchSupport::runProcess("qpdf", {"--password=" + kPassword, "--decrypt",
                                                                     files().locked(), files().qpdfOutput()}),
                                   [] {
                                       return BenchSupport::fsyncPaths({files().qpdfOutput(), files().qpdfFolder()});
                                   });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (qstrcmp(argv[1], "--lock") == 0 || qstrcmp(argv[1], "--unlock") == 0)) {
        // One of our paths, once, in a process of its own (the parent's HOME and files).
        QCoreApplication app(argc, argv);
        files().dir = QString::fromLocal8Bit(qgetenv(kFilesVariable));
        return (qstrcmp(argv[1], "--lock") == 0 ? ourLock() : ourUnlock()) ? 0 : 1;
    }
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // fonts, for drawing the input
    QTemporaryDir inputs;
    files().dir = inputs.path();
    qputenv(kFilesVariable, inputs.path().toLocal8Bit());
    BenchSupport::writeSamplePdf(files().plain(), 500, 30);
    emptyFolder(files().qpdfFolder());
    if (!qpdfLock().ok || !QFile::rename(files().qpdfOutput(), files().locked())) return 1;

    QList<BenchSupport::Result> results;
    BenchSupport::Comparison lock;
    lock.title = QStringLiteral("lock 500 pages (AES-256)");
    lock.processModel = QStringLiteral("whole process vs whole process");
    lock.durability = QStringLiteral("both flush (syncfs of the output's file system, then its folder)");
    lock.ours = {
        QStringLiteral("ours"), [] { emptyFolder(appFolder()); }, [] { return BenchSupport::runSelf({"--lock"}); }, {}};
    lock.reference = {QStringLiteral("qpdf"), [] { emptyFolder(files().qpdfFolder()); }, qpdfLock, {}};
    results << BenchSupport::compare(lock);

    BenchSupport::Comparison unlock;
    unlock.title = QStringLiteral("unlock 500 pages");
    unlock.processModel = lock.processModel;
    unlock.durability = QStringLiteral("both flush (fsync of the output and its folder)");
    unlock.ours = {QStringLiteral("ours"),
                   [] {
                       emptyFolder(appFolder());
                       QFile::remove(files().picked());
                       QFile::copy(files().locked(), files().picked());
                   },
                   [] { return BenchSupport::runSelf({"--unlock"}); },
                   {}};
    unlock.reference = {QStringLiteral("qpdf"), [] { emptyFolder(files().qpdfFolder()); }, qpdfUnlock, {}};
    results << BenchSupport::compare(unlock);
    BenchSupport::printSummary(results);
    return BenchSupport::exitStatus(results);
}
