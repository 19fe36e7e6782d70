/*
 * Tests the URL path helpers and the FileManager operations on real files, using a fresh temporary
 * folder for each test. Failing operations are expected to throw FileError, and failureOf turns
 * such a throw into its code for comparison. The tests check that move and copy never overwrite an
 * existing item and that a failed copy leaves no partial file. They also check that listings can
 * drop hidden entries and that the documents folder is separate from the user's own.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/URL.h"
#include "support/TestMain.h"

namespace {

// The file closes when it goes out of scope, so its bytes are on disk once the helper returns.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An unreadable or missing file yields an empty array, so a comparison fails instead of aborting
// the test.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns the code of the FileError that the operation throws. If the operation returns without
// throwing, qFail records a failure at this helper.
template <typename Operation>
FileError::Code failureOf(Operation operation) {
    try {
        operation();
    } catch (const FileError& error) {
        return error.code();
    }
    QTest::qFail("no FileError was thrown", __FILE__, __LINE__);
    return FileError::Code::writeFailed;
}

}  // namespace

class FileManagerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt runs init before each test function. Replacing the unique_ptr deletes the previous
    // temporary folder and everything in it.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        // The true argument gives the root URL a directory mark, which later
        // appendingPathComponent calls build on.
        root_ = fileURLWithPath(dir_->path(), true);
    }

    // The extension is whatever follows the last dot: "archive.tar.gz" gives "gz". A leading dot,
    // as in ".hidden", or a trailing dot, as in "name.", gives no extension. A folder's trailing
    // slash is not part of its last component. The colons in the timestamp row stay part of the
    // name.
    void namePartsOfURLs_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("stem");
        QTest::newRow("plain") << "/d/Report.pdf"
                               << "Report.pdf"
                               << "pdf"
                               << "Report";
        QTest::newRow("two dots") << "/d/a.b.pdf"
                                  << "a.b.pdf"
                                  << "pdf"
                                  << "a.b";
        QTest::newRow("archive") << "/d/archive.tar.gz"
                                 << "archive.tar.gz"
                                 << "gz"
                                 << "archive.tar";
        QTest::newRow("folder") << "/d/Scans/"
                                << "Scans"
                                << ""
                                << "Scans";
        QTest::newRow("hidden") << "/d/.hidden"
                                << ".hidden"
                                << ""
                                << ".hidden";
        QTest::newRow("trailing dot") << "/d/name."
                                      << "name."
                                      << ""
                                      << "name.";
        QTest::newRow("timestamp") << "/d/PDF 05:03:2024 14:07:09.pdf"
                                   << "PDF 05:03:2024 14:07:09.pdf"
                                   << "pdf"
                                   << "PDF 05:03:2024 14:07:09";
    }
    void namePartsOfURLs() {
        QFETCH(QString, path);
        QFETCH(QString, last);
        QFETCH(QString, extension);
        QFETCH(QString, stem);
        const QUrl url = QUrl::fromLocalFile(path);
        QCOMPARE(lastPathComponent(url), last);
        QCOMPARE(pathExtension(url), extension);
        QCOMPARE(lastPathComponent(deletingPathExtension(url)), stem);
        // Every row lies directly inside /d, so dropping the last component always yields "/d"
        // without a trailing slash.
        QCOMPARE(urlPath(deletingLastPathComponent(url)), QStringLiteral("/d"));
    }

    // The trailing slash of "/a/b/" does not double up when the component is joined on. A file
    // component appended to a folder URL carries no directory mark, and its space is kept as a
    // space in the local path.
    void appendingKeepsDirectoryMarks() {
        const QUrl folder = appendingPathComponent(QUrl::fromLocalFile("/a/b/"), "Tavrick", true);
        QVERIFY(hasDirectoryPath(folder));
        QCOMPARE(urlPath(folder), QStringLiteral("/a/b/Tavrick"));
        const QUrl file = appendingPathComponent(folder, "x y.pdf");
        QVERIFY(!hasDirectoryPath(file));
        QCOMPARE(file.toLocalFile(), QStringLiteral("/a/b/Tavrick/x y.pdf"));
    }

    // Without intermediates, missing parents give noSuchFile and an existing folder gives
    // fileExists. With intermediates, an existing folder is accepted, but a file at that path
    // still gives fileExists.
    void createsFoldersWithAndWithoutParents() {
        auto& fm = FileManager::defaultManager();
        const QUrl deep = appendingPathComponent(root_, "a/b/c", true);
        QCOMPARE(failureOf([&] { fm.createDirectoryAtURL(deep, false); }), FileError::Code::noSuchFile);
        fm.createDirectoryAtURL(deep, true);
        fm.createDirectoryAtURL(deep, true);  // an existing folder is fine with intermediates
        QVERIFY(QFileInfo(urlPath(deep)).isDir());
        QCOMPARE(failureOf([&] { fm.createDirectoryAtURL(deep, false); }), FileError::Code::fileExists);
        writeFile(dir_->filePath("file"), "x");
        QCOMPARE(failureOf([&] { fm.createDirectoryAtURL(appendingPathComponent(root_, "file"), true); }),
                 FileError::Code::fileExists);
    }

    void listsEntriesSkippingHiddenOnes() {
        auto& fm = FileManager::defaultManager();
        writeFile(dir_->filePath("a.pdf"), "x");
        writeFile(dir_->filePath(".secret"), "x");
        // Hidden entries here are those whose names start with a dot, whether files or folders.
        QDir(dir_->path()).mkdir(".TavrickThumbs");
        QDir(dir_->path()).mkdir("Scans");
        // A link lists as what it leads to.
        QFile::link(dir_->filePath("Scans"), dir_->filePath("Scans link"));
        QFile::link(dir_->filePath("a.pdf"), dir_->filePath("a link.pdf"));
        QStringList visible;
        for (const QUrl& url : fm.contentsOfDirectoryAtURL(root_, FileManager::skipsHiddenFiles)) {
            visible << lastPathComponent(url) + (hasDirectoryPath(url) ? "/" : "");
        }
        visible.sort();
        QCOMPARE(visible, (QStringList{"Scans link/", "Scans/", "a link.pdf", "a.pdf"}));
        // Without options the listing holds all six entries: a.pdf, .secret, .TavrickThumbs, Scans
        // and the two links.
        QCOMPARE(fm.contentsOfDirectoryAtURL(root_).size(), 6);
        QCOMPARE(failureOf([&] { fm.contentsOfDirectoryAtURL(appendingPathComponent(root_, "none", true)); }),
                 FileError::Code::noSuchFile);
    }

    void attributesOfAnItem() {
        auto& fm = FileManager::defaultManager();
        // Subtracting two seconds allows for file systems that store times at a coarse resolution.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
        writeFile(dir_->filePath("a.pdf"), "12345");
        const FileAttributes file = fm.attributesOfItemAtPath(dir_->filePath("a.pdf"));
        QCOMPARE(file.fileSize, 5);
        QCOMPARE(file.fileType, FileType::regular);
        // The creation date is optional, so the test checks that it is present before reading it.
        QVERIFY(file.fileCreationDate && *file.fileCreationDate >= before);
        QVERIFY(*file.fileCreationDate <= QDateTime::currentDateTime());
        QCOMPARE(fm.attributesOfItemAtPath(dir_->path()).fileType, FileType::directory);
        QCOMPARE(failureOf([&] { fm.attributesOfItemAtPath(dir_->filePath("none")); }), FileError::Code::noSuchFile);
    }

    void moveNeverReplaces() {
        auto& fm = FileManager::defaultManager();
        writeFile(dir_->filePath("Report.pdf"), "report");
        writeFile(dir_->filePath("Summary.pdf"), "summary");
        const QUrl report = appendingPathComponent(root_, "Report.pdf");
        const QUrl summary = appendingPathComponent(root_, "Summary.pdf");
        // A move onto an existing name fails before anything changes, so both files keep their own
        // contents.
        QCOMPARE(failureOf([&] { fm.moveItemAtURL(report, summary); }), FileError::Code::fileExists);
        QCOMPARE(readFile(urlPath(report)), QByteArray("report"));
        QCOMPARE(readFile(urlPath(summary)), QByteArray("summary"));
        fm.moveItemAtURL(report, appendingPathComponent(root_, "Other.pdf"));
        QVERIFY(!QFile::exists(urlPath(report)));
        QCOMPARE(readFile(dir_->filePath("Other.pdf")), QByteArray("report"));
        // After the successful move the source is gone, so moving it again reports noSuchFile.
        QCOMPARE(failureOf([&] { fm.moveItemAtURL(report, appendingPathComponent(root_, "x.pdf")); }),
                 FileError::Code::noSuchFile);
    }

    void copyMakesACompleteNewItemOnly() {
        auto& fm = FileManager::defaultManager();
        const QByteArray bytes(3 << 20, 'p');  // several chunks
        writeFile(dir_->filePath("big.pdf"), bytes);
        writeFile(dir_->filePath("taken.pdf"), "old");
        const QUrl source = appendingPathComponent(root_, "big.pdf");
        fm.copyItemAtURL(source, appendingPathComponent(root_, "copy.pdf"));
        QCOMPARE(readFile(dir_->filePath("copy.pdf")), bytes);
        QCOMPARE(failureOf([&] { fm.copyItemAtURL(source, appendingPathComponent(root_, "taken.pdf")); }),
                 FileError::Code::fileExists);
        QCOMPARE(readFile(dir_->filePath("taken.pdf")), QByteArray("old"));
        QVERIFY(failureOf([&] {
                    fm.copyItemAtURL(appendingPathComponent(root_, "none.pdf"), appendingPathComponent(root_, "n.pdf"));
                }) != FileError::Code::fileExists);
        QDir(dir_->path()).mkpath("folder/inner");
        writeFile(dir_->filePath("folder/inner/f"), "f");
        fm.copyItemAtURL(appendingPathComponent(root_, "folder", true), appendingPathComponent(root_, "folder2", true));
        QCOMPARE(readFile(dir_->filePath("folder2/inner/f")), QByteArray("f"));
        // Hidden entries are listed as well, so no leftover temporary file from the copies may
        // remain beside the five expected items.
        const QStringList left = QDir(dir_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QCOMPARE(left, (QStringList{"big.pdf", "copy.pdf", "folder", "folder2", "taken.pdf"}));
    }

    void removeTakesFilesAndFoldersButNotNothing() {
        auto& fm = FileManager::defaultManager();
        writeFile(dir_->filePath("a.jpg"), "x");
        QDir(dir_->path()).mkpath("f/g");
        fm.removeItemAtURL(appendingPathComponent(root_, "a.jpg"));
        // removeItemAtPath takes a folder together with its contents, here the subfolder g.
        fm.removeItemAtPath(dir_->filePath("f"));
        QVERIFY(QDir(dir_->path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        QCOMPARE(failureOf([&] { fm.removeItemAtURL(appendingPathComponent(root_, "a.jpg")); }),
                 FileError::Code::noSuchFile);
    }

    // Unlike the other operations, createFileAtPath reports failure through its return value and
    // does not throw. The old longer content must not survive past the three new bytes.
    void createFileReplacesWholeContents() {
        auto& fm = FileManager::defaultManager();
        writeFile(dir_->filePath("t.jpg"), "a much longer old content");
        QVERIFY(fm.createFileAtPath(dir_->filePath("t.jpg"), "new"));
        QCOMPARE(readFile(dir_->filePath("t.jpg")), QByteArray("new"));
        QVERIFY(!fm.createFileAtPath(dir_->filePath("missing/t.jpg"), "new"));
    }

    void documentsDirectoryIsPrivateToTheApp() {
        const QUrl documents = FileManager::defaultManager().documentDirectoryURL();
        QVERIFY(hasDirectoryPath(documents));
        QCOMPARE(lastPathComponent(documents), QStringLiteral("Documents"));
        QVERIFY(QFileInfo(urlPath(documents)).isDir());
        // The documents folder exists and is named Documents, but it must not be the one in the
        // user's home folder.
        QVERIFY(urlPath(documents) != QDir::homePath() + "/Documents");
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QUrl root_;
};

TAVRICK_TEST_MAIN(FileManagerTest)
#include "test_filemanager.moc"
