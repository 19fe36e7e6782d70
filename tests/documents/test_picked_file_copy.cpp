#include <QTemporaryDir>

#include "DocumentFixtures.h"
#include "documents/PickedFileCopy.h"
#include "support/ConsoleCapture.h"
#include "support/TestMain.h"

class PickedFileCopyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        picks_ = std::make_unique<QTemporaryDir>();
        documents_ = urlPath(FileManager::defaultManager().documentDirectoryURL());
        QDir(documents_).removeRecursively();
        QDir().mkpath(documents_);
    }

    void secondImportReplacesTheFirstCopy() {
        const QString picked = picks_->filePath("Report.pdf");
        Fixtures::writeBytes(picked, "first");
        ConsoleCapture console;
        const QUrl copy = copyPickedFileToDocuments(fileURLWithPath(picked));
        QCOMPARE(urlPath(copy), documents_ + "/Report.pdf");
        QVERIFY(console.lines().isEmpty());
        Fixtures::writeBytes(picked, "second");
        QCOMPARE(copyPickedFileToDocuments(fileURLWithPath(picked)), copy);
        QCOMPARE(console.lines(), QStringList{"Already exists! Do nothing"});
        QCOMPARE(Fixtures::namesIn(documents_), QStringList{"Report.pdf"});
        QCOMPARE(Fixtures::readBytes(urlPath(copy)), QByteArray("second"));
        QCOMPARE(Fixtures::readBytes(picked), QByteArray("second"));
    }

    void failedCopyIsReportedAndThrown() {
        Fixtures::writeBytes(documents_ + "/gone.pdf", "old copy");
        ConsoleCapture console;
        QVERIFY_THROWS_EXCEPTION(FileError, copyPickedFileToDocuments(fileURLWithPath(picks_->filePath("gone.pdf"))));
        QCOMPARE(console.lines().size(), 2);
        QCOMPARE(console.lines()[0], QStringLiteral("Already exists! Do nothing"));
        QVERIFY(console.lines()[1].startsWith("Error: "));
        QVERIFY(!QFile::exists(documents_ + "/gone.pdf"));  // the old copy went first
    }

    void oldItemThatCannotBeRemovedStays() {
        const QString picked = picks_->filePath("Report.pdf");
        Fixtures::writeBytes(picked, "new");
        Fixtures::writeBytes(documents_ + "/Report.pdf", "old");
        Fixtures::RefusingFileManager refusing("Report.pdf");
        ConsoleCapture console;
        QVERIFY_THROWS_EXCEPTION(FileError, copyPickedFileToDocuments(fileURLWithPath(picked), refusing));
        QCOMPARE(console.lines().size(), 3);
        QVERIFY(console.lines()[1].startsWith("Error: "));
        QVERIFY(console.lines()[2].startsWith("Error: "));
        QCOMPARE(Fixtures::readBytes(documents_ + "/Report.pdf"), QByteArray("old"));
    }

    void pickFromTheDocumentsDirectoryIsKept() {
        const QString own = documents_ + "/Own.pdf";
        Fixtures::writeBytes(own, "mine");
        QCOMPARE(urlPath(copyPickedFileToDocuments(fileURLWithPath(own))), own);
        QCOMPARE(Fixtures::readBytes(own), QByteArray("mine"));
    }

    void removeFileIfExists() {
        const QString path = picks_->filePath("x.pdf");
        QVERIFY(::removeFileIfExists(fileURLWithPath(path)));
        Fixtures::writeBytes(path, "x");
        QVERIFY(::removeFileIfExists(fileURLWithPath(path)));
        QVERIFY(!QFile::exists(path));
    }

private:
    std::unique_ptr<QTemporaryDir> picks_;
    QString documents_;
};

TAVRICK_TEST_MAIN(PickedFileCopyTest)
#include "test_picked_file_copy.moc"
