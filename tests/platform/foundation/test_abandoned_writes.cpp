#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/foundation/AtomicFileWriter.h"
#include "support/TestMain.h"

namespace {

void writeFile(const QString& path, const QDateTime& modified) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("partial");
    QVERIFY(file.flush());
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

}  // namespace

// What a killed writer leaves behind goes at the next start; what a live writer is still
// writing, and anything that is not a writer's temporary file, stays.
class AbandonedWritesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void removesOnlyOldTemporaryFiles() {
        QTemporaryDir dir;
        const QString sub = dir.filePath("Tavrick/SelectedFiles");
        QVERIFY(QDir().mkpath(sub));
        const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
        writeFile(dir.filePath("Tavrick/.tavrick-write-old"), hourAgo);
        writeFile(sub + "/.tavrick-write-older", hourAgo.addDays(-1));
        writeFile(dir.filePath("Tavrick/.tavrick-write-live"), QDateTime::currentDateTime());
        writeFile(dir.filePath("Tavrick/.hidden-note"), hourAgo);
        writeFile(dir.filePath("Tavrick/Report.pdf"), hourAgo);

        removeAbandonedWrites(dir.path(), std::chrono::minutes(10));

        QVERIFY(!QFile::exists(dir.filePath("Tavrick/.tavrick-write-old")));
        QVERIFY(!QFile::exists(sub + "/.tavrick-write-older"));
        QVERIFY(QFile::exists(dir.filePath("Tavrick/.tavrick-write-live")));
        QVERIFY(QFile::exists(dir.filePath("Tavrick/.hidden-note")));
        QVERIFY(QFile::exists(dir.filePath("Tavrick/Report.pdf")));
    }
};

TAVRICK_TEST_MAIN(AbandonedWritesTest)
#include "test_abandoned_writes.moc"
