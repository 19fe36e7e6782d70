/*
 * Checks copyPickedFileToDocuments, which copies a picked file into the Documents directory and
 * returns the copy's URL, printing its messages to the console. init empties Documents and
 * replaces the pick folder, so every test starts with no copies. A file picked again replaces its
 * own earlier copy, while another file of the same name gets a numbered name. Items in Documents
 * that are not regular files, unreadable picks, and a copy that cannot be removed all throw
 * FileError and leave Documents unchanged. A file already in Documents comes back as it is.
 */
#include <sys/stat.h>
#include <unistd.h>
#include <QTemporaryDir>

#include "DocumentFixtures.h"
#include "documents/LocalFileManager.h"
#include "documents/PickedFileCopy.h"
#include "support/ConsoleCapture.h"
#include "support/TestMain.h"
#include "support/UnreadableFile.h"

class PickedFileCopyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Wiped per test, not once, because several tests compare the exact names in Documents.
    void init() {
        picks_ = std::make_unique<QTemporaryDir>();
        documents_ = urlPath(FileManager::defaultManager().documentDirectoryURL());
        // Removed and then recreated, so Documents exists but is empty.
        QDir(documents_).removeRecursively();
        QDir().mkpath(documents_);
    }

    // The second import of one source prints "Already exists" and returns the same URL. It keeps a
    // single file holding the new bytes and leaves the source untouched.
    void secondImportReplacesTheFirstCopy() {
        const QString picked = picks_->filePath("Report.pdf");
        Fixtures::writeBytes(picked, "first");
        ConsoleCapture console;
        const QUrl copy = copyPickedFileToDocuments(fileURLWithPath(picked));
        QCOMPARE(urlPath(copy), documents_ + "/Report.pdf");
        // A first import finds no earlier copy and prints nothing.
        QVERIFY(console.lines().isEmpty());
        Fixtures::writeBytes(picked, "second");
        QCOMPARE(copyPickedFileToDocuments(fileURLWithPath(picked)), copy);
        QCOMPARE(console.lines(), QStringList{"Already exists! Do nothing"});
        QCOMPARE(Fixtures::namesIn(documents_), QStringList{"Report.pdf"});
        QCOMPARE(Fixtures::readBytes(urlPath(copy)), QByteArray("second"));
        QCOMPARE(Fixtures::readBytes(picked), QByteArray("second"));
    }

    // Two sources both named Report.pdf, from different folders: the second gets "Report (2).pdf".
    // Picking b again replaces only that copy, and Report.pdf keeps "from a".
    void filesOfTheSameNameKeepACopyEach() {
        QVERIFY(QDir().mkpath(picks_->filePath("a")) && QDir().mkpath(picks_->filePath("b")));
        const QUrl first = fileURLWithPath(picks_->filePath("a/Report.pdf"));
        const QUrl second = fileURLWithPath(picks_->filePath("b/Report.pdf"));
        Fixtures::writeBytes(urlPath(first), "from a");
        Fixtures::writeBytes(urlPath(second), "from b");
        ConsoleCapture console;
        QCOMPARE(urlPath(copyPickedFileToDocuments(first)), documents_ + "/Report.pdf");
        QCOMPARE(urlPath(copyPickedFileToDocuments(second)), documents_ + "/Report (2).pdf");
        QVERIFY(console.lines().isEmpty());

        // Each file picked again replaces its own copy, and only that one.
        Fixtures::writeBytes(urlPath(second), "from b, edited");
        // b is picked again before a, so the match does not depend on the order of the first
        // imports.
        QCOMPARE(urlPath(copyPickedFileToDocuments(second)), documents_ + "/Report (2).pdf");
        QCOMPARE(urlPath(copyPickedFileToDocuments(first)), documents_ + "/Report.pdf");
        QCOMPARE(console.lines(), (QStringList{"Already exists! Do nothing", "Already exists! Do nothing"}));
        QCOMPARE(Fixtures::namesIn(documents_), (QStringList{"Report (2).pdf", "Report.pdf"}));
        QCOMPARE(Fixtures::readBytes(documents_ + "/Report.pdf"), QByteArray("from a"));
        QCOMPARE(Fixtures::readBytes(documents_ + "/Report (2).pdf"), QByteArray("from b, edited"));
    }

    // A pick named like a folder of the Documents directory (the app folder with every document,
    // the lock tool's folder) or like any other item that is not a file leaves it alone.
    void itemsThatAreNotFilesAreNeverReplaced_data() {
        // name is both the existing item in Documents and the pick's file name; kind chooses how
        // that item is made.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::newRow("app folder") << "Tavrick"
                                    << "app folder";
        QTest::newRow("lock folder") << "SelectedFiles"
                                     << "folder";
        QTest::newRow("link") << "Linked.pdf"
                              << "link";
        QTest::newRow("fifo") << "Pipe.pdf"
                              << "fifo";
    }
    // An item of the pick's name that is not a regular file makes the import throw with one
    // "Error: " line. The item and anything reached through it keep their contents.
    void itemsThatAreNotFilesAreNeverReplaced() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        const QString item = documents_ + "/" + name;
        QString kept;  // a file that must survive
        if (kind == "app folder") {
            // This row relies on the app folder being exactly Documents plus this name, so it is
            // checked before being used.
            QCOMPARE(QDir::cleanPath(urlPath(LocalFileManager().rootFolderURL())), item);
            kept = item + "/PDF 01:02:2026 10:00:00.pdf";
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(item));
            kept = item + "/Contract.pdf";
        } else if (kind == "link") {
            // For the link, the file kept is its target in the pick folder, which a write through
            // the link would change.
            kept = picks_->filePath("target.pdf");
            QVERIFY(QFile::link(kept, item));
        } else {
            // A fifo has no content to compare, so kept stays empty and only its existence is
            // checked.
            QCOMPARE(::mkfifo(QFile::encodeName(item).constData(), 0600), 0);
        }
        if (!kept.isEmpty()) Fixtures::writeBytes(kept, "the user's document");
        const QString picked = picks_->filePath(name);
        Fixtures::writePdf(picked, 1);

        ConsoleCapture console;
        QVERIFY_THROWS_EXCEPTION(FileError, copyPickedFileToDocuments(fileURLWithPath(picked)));
        QCOMPARE(console.lines().size(), 1);
        QVERIFY(console.lines().first().startsWith("Error: "));
        if (!kept.isEmpty()) QCOMPARE(Fixtures::readBytes(kept), QByteArray("the user's document"));
        if (kind == "link") QVERIFY(QFileInfo(item).isSymLink());
        if (kind == "fifo") QVERIFY(QFileInfo::exists(item));
        // Only the original item remains, hidden and system entries included, so no temporary or
        // numbered copy was left behind.
        QCOMPARE(Fixtures::namesIn(documents_, QDir::Hidden | QDir::System), QStringList{name});
    }

    // The pick cannot be read by the time it is copied: the rule fails and keeps what was there.
    void unreadablePicksFail_data() { UnreadableFile::addRows(); }
    // An unreadable pick throws and prints one "Error: " line. No copy appears in Documents.
    void unreadablePicksFail() {
        QFETCH(QString, kind);
        const QString picked = picks_->filePath("Report.pdf");
        if (!UnreadableFile::make(kind, picked)) QSKIP("this user reads any file");
        ConsoleCapture console;
        QVERIFY_THROWS_EXCEPTION(FileError, copyPickedFileToDocuments(fileURLWithPath(picked)));
        QCOMPARE(console.lines().size(), 1);
        QVERIFY(console.lines().first().startsWith("Error: "));
        QCOMPARE(Fixtures::namesIn(documents_, QDir::Hidden), QStringList());
    }

    // An earlier copy holds "old". RefusingFileManager, built with that copy's name, is passed for
    // the second import, which prints "Already exists" and then two "Error: " lines before
    // throwing. The old copy keeps its bytes and no second file appears.
    void ownCopyThatCannotBeRemovedStays() {
        const QString picked = picks_->filePath("Report.pdf");
        Fixtures::writeBytes(picked, "old");
        // The first import uses the default manager, so the old copy exists to be refused.
        copyPickedFileToDocuments(fileURLWithPath(picked));
        Fixtures::writeBytes(picked, "new");
        Fixtures::RefusingFileManager refusing("Report.pdf");
        ConsoleCapture console;
        QVERIFY_THROWS_EXCEPTION(FileError, copyPickedFileToDocuments(fileURLWithPath(picked), refusing));
        QCOMPARE(console.lines().size(), 3);
        QCOMPARE(console.lines()[0], QStringLiteral("Already exists! Do nothing"));
        QVERIFY(console.lines()[1].startsWith("Error: "));
        QVERIFY(console.lines()[2].startsWith("Error: "));
        QCOMPARE(Fixtures::readBytes(documents_ + "/Report.pdf"), QByteArray("old"));
        QCOMPARE(Fixtures::namesIn(documents_, QDir::Hidden), QStringList{"Report.pdf"});
    }

    // A pick that already lies in Documents returns its own path, and its bytes stay as they were.
    void pickFromTheDocumentsDirectoryIsKept() {
        const QString own = documents_ + "/Own.pdf";
        Fixtures::writeBytes(own, "mine");
        QCOMPARE(urlPath(copyPickedFileToDocuments(fileURLWithPath(own))), own);
        QCOMPARE(Fixtures::readBytes(own), QByteArray("mine"));
    }

    void removeFileIfExists() {
        const QString path = picks_->filePath("x.pdf");
        // The leading :: calls the global function rather than this slot of the same name. It
        // reports success when no file exists, as well as after removing one.
        QVERIFY(::removeFileIfExists(fileURLWithPath(path)));
        Fixtures::writeBytes(path, "x");
        QVERIFY(::removeFileIfExists(fileURLWithPath(path)));
        QVERIFY(!QFile::exists(path));
    }

private:
    // A unique_ptr lets init swap in a new QTemporaryDir per test; destroying the old one removes
    // its files.
    std::unique_ptr<QTemporaryDir> picks_;
    // Path of the Documents directory, set in init from the default file manager.
    QString documents_;
};

TAVRICK_TEST_MAIN(PickedFileCopyTest)
#include "test_picked_file_copy.moc"
