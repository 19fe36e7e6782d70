/*
 * Checks that removeAbandonedWrites deletes the temporary files a writer left behind, wherever
 * they sit under the given root and however old they are. It also checks that the open temporary
 * file of a live AtomicFileWriter and ordinary files, hidden ones included, are left in place.
 * Every fixture file is backdated, so a file's age cannot explain why it survives.
 */
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/foundation/AtomicFileWriter.h"
#include "support/TestMain.h"

namespace {

// Flushing before setFileTime means no buffered bytes reach the file later and move its
// modification time past the backdated value.
void writeFile(const QString& path, const QDateTime& modified) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("partial");
    QVERIFY(file.flush());
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

}  // namespace

// What a killed writer leaves behind goes at the next start, however recent, also in hidden
// folders; what a live writer is still writing, and anything that is not a writer's temporary
// file, stays.
class AbandonedWritesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void removesOnlyAbandonedTemporaryFiles() {
        QTemporaryDir dir;
        const QString sub = dir.filePath("Tavrick/SelectedFiles");
        const QString notes = dir.filePath("Tavrick/.TavrickThumbs");
        QVERIFY(QDir().mkpath(sub));
        QVERIFY(QDir().mkpath(notes));
        const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
        const QDateTime minuteAgo = QDateTime::currentDateTime().addSecs(-60);
        // Only names with the ".tavrick-write-" prefix count as a writer's temporary files.
        // ".hidden-note" and "Report.pdf" are there to prove that other hidden and ordinary files
        // survive.
        writeFile(dir.filePath("Tavrick/.tavrick-write-old"), hourAgo);
        writeFile(sub + "/.tavrick-write-older", hourAgo.addDays(-1));
        writeFile(notes + "/.tavrick-write-killed", minuteAgo);
        writeFile(dir.filePath("Tavrick/.hidden-note"), hourAgo);
        writeFile(dir.filePath("Tavrick/Report.pdf"), hourAgo);
        // The live writer keeps its temporary file open and unfinished. Backdating it by an hour
        // shows that an old age alone does not get it removed.
        AtomicFileWriter live(dir.filePath("Tavrick/Live.pdf"));
        live.write("partial", 7);
        live.flush();
        QFile held(live.temporaryPath());
        QVERIFY(held.open(QIODevice::ReadOnly));
        QVERIFY(held.setFileTime(hourAgo, QFileDevice::FileModificationTime));

        removeAbandonedWrites(dir.path(), std::chrono::seconds(2));

        QVERIFY(!QFile::exists(dir.filePath("Tavrick/.tavrick-write-old")));
        QVERIFY(!QFile::exists(sub + "/.tavrick-write-older"));
        // The "killed" file is only a minute old and lies in a hidden folder, yet it goes all the
        // same.
        QVERIFY(!QFile::exists(notes + "/.tavrick-write-killed"));
        QVERIFY(QFile::exists(live.temporaryPath()));
        QVERIFY(QFile::exists(dir.filePath("Tavrick/.hidden-note")));
        QVERIFY(QFile::exists(dir.filePath("Tavrick/Report.pdf")));
    }
};

TAVRICK_TEST_MAIN(AbandonedWritesTest)
#include "test_abandoned_writes.moc"
