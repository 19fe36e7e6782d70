/*
 * Exercises LocalFileManager's folder listing, thumbnail cache, renaming and free-name numbering
 * against a fresh temporary folder for every test. Each test writes fixture files into dir_, acts
 * on folder_ through a LocalFileManager, then checks the returned File rows, what is left on disk
 * under .TavrickThumbs, and the console lines caught by ConsoleCapture. Some tests also touch
 * process-wide state: in-memory PDFFileFacts notes, probe-helper counters, the TAVRICK_PDF_PROBE
 * variable, the device idiom and the root folder under Documents. Those that change the variable,
 * the idiom or the root folder put them back before their checks or at the end.
 */
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include "DocumentFixtures.h"
#include "documents/LocalFileManager.h"
#include "pagetools/PageGroupSplit.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFFileFacts.h"
#include "platform/pdf/PDFProbeProcess.h"
#include "platform/ui/UIDevice.h"
#include "support/ConsoleCapture.h"
#include "support/TestMain.h"

namespace {

// Keeps list order, so a comparison checks both names and sorting; the extension is not part of
// displayName, so "Scan.pdf" and "Scan.PDF" both give "Scan".
QStringList displayNames(const QList<std::shared_ptr<File>>& files) {
    QStringList names;
    for (const auto& file : files) names << file->displayName;
    return names;
}

template <typename Operation>
std::optional<FileError::Code> failureOf(Operation operation) {
    try {
        operation();
    } catch (const FileError& error) {
        return error.code();
    }
    return std::nullopt;
}

}  // namespace

class DocumentStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init before each test function and each data row; replacing the unique_ptr
    // deletes the previous temporary folder with its contents, so no test sees another's files.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        folder_ = fileURLWithPath(dir_->path(), true);
    }

    // The root is a folder named Tavrick directly inside the documents directory, exists on disk,
    // and a manager built on a worker thread resolves the same URL.
    void rootFolderIsMadeOnceInsideDocuments() {
        LocalFileManager store;
        const QUrl root = store.rootFolderURL();
        QVERIFY(hasDirectoryPath(root));
        QCOMPARE(lastPathComponent(root), QStringLiteral("Tavrick"));
        QCOMPARE(deletingLastPathComponent(root), FileManager::defaultManager().documentDirectoryURL());
        QVERIFY(QFileInfo(urlPath(root)).isDir());
        // result() blocks until the worker has finished.
        const QUrl fromWorker = QtConcurrent::run([] { return LocalFileManager().rootFolderURL(); }).result();
        QCOMPARE(fromWorker, root);
    }

    // Both an empty folder and one that does not exist list as empty, without output and without
    // making a thumbnail folder as a side effect.
    void emptyOrMissingFoldersListAsEmpty() {
        LocalFileManager store;
        ConsoleCapture console;
        QVERIFY(store.listFiles(folder_, SortyFileType::date).isEmpty());
        QVERIFY(store.listFiles(appendingPathComponent(folder_, "missing", true), SortyFileType::name).isEmpty());
        // QDir::Hidden is needed here because the thumbnail folder's name starts with a dot.
        QVERIFY(Fixtures::namesIn(dir_->path(), QDir::Hidden).isEmpty());  // no thumbnail folder made
        QVERIFY(console.lines().isEmpty());
    }

    // The folder holds two valid PDFs differing only in extension case, an unreadable PDF, a text
    // file, a hidden file and a subfolder.
    void listingShowsEveryVisibleEntryAndThumbnailsOnlyPdfs() {
        Fixtures::writePdf(dir_->filePath("Scan.pdf"), 2);
        Fixtures::writePdf(dir_->filePath("Scan.PDF"), 1);
        Fixtures::writeBytes(dir_->filePath("broken.pdf"), "not a PDF at all");
        Fixtures::writeBytes(dir_->filePath("notes.txt"), "text");
        Fixtures::writeBytes(dir_->filePath(".hidden.pdf"), "x");
        QDir(dir_->path()).mkdir("Sub");
        LocalFileManager store;
        ConsoleCapture console;
        // Listing twice checks that the second pass, with thumbnails already present, gives the
        // same rows and still prints nothing.
        for (int pass = 0; pass < 2; ++pass) {
            const auto files = store.listFiles(folder_, SortyFileType::name);
            // Case-insensitive name order; .hidden.pdf is left out, while non-PDF entries and the
            // folder are kept.
            QCOMPARE(displayNames(files), (QStringList{"broken", "notes", "Scan", "Scan", "Sub"}));
            // files[0] is the unreadable PDF and files[4] the folder Sub: entries whose pages
            // cannot be read show "1 pages".
            QCOMPARE(files[0]->pagesCount, QStringLiteral("1 pages"));
            QCOMPARE(files[4]->pagesCount, QStringLiteral("1 pages"));
            QCOMPARE(files[4]->fileExtension, QString());
        }
        // Only Scan.pdf gets a thumbnail, which serves Scan.PDF too; the broken one gets none,
        // quietly.
        QCOMPARE(Fixtures::namesIn(dir_->filePath(".TavrickThumbs")), QStringList{"Scan.jpg"});
        // Both URLs resolve to one Scan.jpg, so the thumbnail name ignores the case of the
        // extension.
        QCOMPARE(store.thumbnailURL(appendingPathComponent(folder_, "Scan.PDF")),
                 store.thumbnailURL(appendingPathComponent(folder_, "Scan.pdf")));
        QVERIFY(console.lines().isEmpty());
        QImageReader thumbnail(dir_->filePath(".TavrickThumbs/Scan.jpg"));
        QCOMPARE(thumbnail.format(), QByteArray("jpeg"));
        // 120 by 240 is the size for the default idiom; padThumbnailsAreLarger expects 225 by 450.
        QCOMPARE(thumbnail.size(), QSize(120, 240));
    }

    // An existing thumbnail survives later listings; only an explicit generateThumbnail call
    // rewrites it.
    void thumbnailsAreReusedUntilRegenerated() {
        const QString pdf = dir_->filePath("Report.pdf");
        Fixtures::writePdf(pdf, 1);
        LocalFileManager store;
        store.listFiles(folder_, SortyFileType::date);
        const QString thumbnail = urlPath(store.thumbnailURL(fileURLWithPath(pdf)));
        QCOMPARE(thumbnail, dir_->filePath(".TavrickThumbs/Report.jpg"));
        // Replacing the JPEG with marker bytes shows whether the next listing rewrites it.
        Fixtures::writeBytes(thumbnail, "kept");
        store.listFiles(folder_, SortyFileType::date);
        QCOMPARE(Fixtures::readBytes(thumbnail), QByteArray("kept"));
        store.generateThumbnail(fileURLWithPath(pdf));
        // The marker is gone and a real 120 by 240 image is back.
        QCOMPARE(QImageReader(thumbnail).size(), QSize(120, 240));
    }

    // A later run lists an unchanged folder from what the earlier one noted: no helper, no
    // document read, and the rows a first listing shows. Notes of earlier versions go.
    void aWarmListingReadsNoDocument() {
        Fixtures::writePdf(dir_->filePath("Three.pdf"), 3);
        Fixtures::writePdf(dir_->filePath("Upper.PDF"), 2);
        Fixtures::writeBytes(dir_->filePath("broken.pdf"), "not a PDF at all");
        Fixtures::writeBytes(dir_->filePath("notes.txt"), "text");
        QDir(dir_->path()).mkdir("Sub");
        QDir(dir_->path()).mkdir(".TavrickThumbs");
        // A stale note file that the first listing is expected to clear away.
        Fixtures::writeBytes(dir_->filePath(".TavrickThumbs/Old.failed"), "12 1000 2 0\n");
        LocalFileManager store;
        const auto pages = [](const QList<std::shared_ptr<File>>& files) {
            QStringList rows;
            for (const auto& file : files) rows << file->displayName + ": " + file->pagesCount;
            return rows;
        };
        const QStringList cold = pages(store.listFiles(folder_, SortyFileType::name));
        QCOMPARE(cold, (QStringList{"broken: 1 pages", "notes: 1 pages", "Sub: 1 pages", "Three: 3 pages",
                                    "Upper: 2 pages"}));
        // Old.failed no longer shows, and only Three.pdf gets a thumbnail; Upper.PDF has its pages
        // read but no image of its own.
        QCOMPARE(Fixtures::namesIn(dir_->filePath(".TavrickThumbs")), QStringList{"Three.jpg"});

        PDFFileFacts::forgetAll();  // what a new run knows: the disk only
        // Counters taken just before the warm listing; unchanged afterwards means no helper
        // process was started and no request was sent.
        const qint64 helpers = pdfProbeHelpersStarted();
        const qint64 requests = pdfProbeRequestsSent();
        QCOMPARE(pages(store.listFiles(folder_, SortyFileType::name)), cold);
        QCOMPARE(pdfProbeHelpersStarted(), helpers);
        QCOMPARE(pdfProbeRequestsSent(), requests);
    }

    // The change time tells a rewrite apart from the file it replaced, even when the size and the
    // modification time are put back.
    void aRewriteWithItsTimesPutBackIsReadAgain() {
        // The PDF is built under another name only to get its bytes and size, then removed so
        // Late.pdf is the folder's only entry.
        const QString source = dir_->filePath("source.pdf.bytes");
        Fixtures::writePdf(source, 3);
        const QByteArray pdfBytes = Fixtures::readBytes(source);
        QFile::remove(source);
        const QString late = dir_->filePath("Late.pdf");
        // Same length as the real PDF, so the later rewrite keeps the size.
        Fixtures::writeBytes(late, QByteArray(pdfBytes.size(), 'x'));  // no PDF yet, the size it will have
        const QDateTime written = QFileInfo(late).fileTime(QFileDevice::FileModificationTime);
        LocalFileManager store;
        // The placeholder reads as unreadable: "1 pages" and no thumbnail.
        QCOMPARE(store.listFiles(folder_, SortyFileType::date).first()->pagesCount, QStringLiteral("1 pages"));
        QCOMPARE(Fixtures::namesIn(dir_->filePath(".TavrickThumbs")), QStringList());

        QFile file(late);
        // ReadWrite without Truncate overwrites in place; with equal lengths the size stays
        // exactly as before.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QCOMPARE(file.write(pdfBytes), pdfBytes.size());
        // Restoring the modification time leaves the change time as the only difference from the
        // first listing.
        QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
        file.close();
        // The rewrite is read again: three pages, and the thumbnail now appears.
        QCOMPARE(store.listFiles(folder_, SortyFileType::date).first()->pagesCount, QStringLiteral("3 pages"));
        QCOMPARE(Fixtures::namesIn(dir_->filePath(".TavrickThumbs")), QStringList{"Late.jpg"});
    }

    // A helper that could not answer says nothing about the document: nothing is noted, and the
    // next listing reads it.
    void aHelperOutageLeavesNothingBehind() {
        Fixtures::writePdf(dir_->filePath("Report.pdf"), 4);
        LocalFileManager store;
        // Points the helper at a path that does not exist, so it cannot start during this one
        // listing.
        qputenv("TAVRICK_PDF_PROBE", dir_->filePath("no-such-helper").toLocal8Bit());
        const QString during = store.listFiles(folder_, SortyFileType::date).first()->pagesCount;
        qunsetenv("TAVRICK_PDF_PROBE");
        // During the outage the page count falls back to "1 pages".
        QCOMPARE(during, QStringLiteral("1 pages"));
        // Clearing the in-memory notes leaves only what is on disk, so "4 pages" next proves that
        // no failure was written down during the outage.
        PDFFileFacts::forgetAll();
        QCOMPARE(store.listFiles(folder_, SortyFileType::date).first()->pagesCount, QStringLiteral("4 pages"));
        QCOMPARE(Fixtures::namesIn(dir_->filePath(".TavrickThumbs")), QStringList{"Report.jpg"});
    }

    void padThumbnailsAreLarger() {
        // The idiom is reset before the QCOMPARE, since a failing QCOMPARE returns from the
        // function and would skip the reset, leaving later tests with pad-sized thumbnails.
        UIDevice::currentDevice().setUserInterfaceIdiom(UIUserInterfaceIdiom::pad);
        const QString pdf = dir_->filePath("Report.pdf");
        Fixtures::writePdf(pdf, 1);
        LocalFileManager().listFiles(folder_, SortyFileType::date);
        UIDevice::currentDevice().setUserInterfaceIdiom(UIUserInterfaceIdiom::unspecified);
        QCOMPARE(QImageReader(dir_->filePath(".TavrickThumbs/Report.jpg")).size(), QSize(225, 450));
    }

    // generateThumbnail alone does not create the thumbnail folder and reports nothing when it is
    // missing.
    void generatingWithoutThumbnailFolderFailsQuietly() {
        const QString pdf = dir_->filePath("Report.pdf");
        Fixtures::writePdf(pdf, 1);
        ConsoleCapture console;
        LocalFileManager().generateThumbnail(fileURLWithPath(pdf));
        QVERIFY(!QFile::exists(dir_->filePath(".TavrickThumbs")));
        QVERIFY(console.lines().isEmpty());
    }

    void unusableThumbnailFolderIsReportedAndTheListingGoesOn() {
        Fixtures::writePdf(dir_->filePath("Report.pdf"), 1);
        // A regular file named like the thumbnail folder keeps the folder from being created.
        Fixtures::writeBytes(dir_->filePath(".TavrickThumbs"), "a file in the way");
        ConsoleCapture console;
        QCOMPARE(displayNames(LocalFileManager().listFiles(folder_, SortyFileType::date)), QStringList{"Report"});
        // Exactly one line is printed, and the listing still returns the document.
        QCOMPARE(console.lines().size(), 1);
        QVERIFY(console.lines().first().startsWith("Cannot create folder at path, error = "));
    }

    void nameOrder_data() {
        QTest::addColumn<QStringList>("created");
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("case-insensitive") << QStringList{"b", "A", "c"} << QStringList{"A", "b", "c"};
        QTest::newRow("code points, not numbers") << QStringList{"File9", "File10"} << QStringList{"File10", "File9"};
        QTest::newRow("no locale collation") << QStringList{"cherry", "Banana", "apple", "Zebra", "\u00e9clair"}
                                             << QStringList{"apple", "Banana", "cherry", "Zebra", "\u00e9clair"};
        QTest::newRow("composed and decomposed alike")
            << QStringList{"e\u0301b", "\u00e9a"} << QStringList{"\u00e9a", "e\u0301b"};
    }
    void nameOrder() {
        QFETCH(QStringList, created);
        QFETCH(QStringList, sorted);
        // Each name gets a .pdf file; display names drop the extension, so the expected lists hold
        // bare names.
        for (const QString& name : created) Fixtures::writeBytes(dir_->filePath(name + ".pdf"), "x");
        QCOMPARE(displayNames(LocalFileManager().listFiles(folder_, SortyFileType::name)), sorted);
    }

    // The three names are equal ignoring case, so the expected order is the one
    // contentsOfDirectoryAtURL returns, i.e. the sort keeps ties in folder order.
    void equalNamesKeepTheFoldersOrder() {
        Fixtures::writeBytes(dir_->filePath("Report.pdf"), "x");
        Fixtures::writeBytes(dir_->filePath("report.pdf"), "x");
        Fixtures::writeBytes(dir_->filePath("REPORT.txt"), "x");
        QStringList folderOrder;
        for (const QUrl& url : FileManager::defaultManager().contentsOfDirectoryAtURL(folder_)) {
            folderOrder << deletingPathExtension(lastPathComponent(url));
        }
        QCOMPARE(displayNames(LocalFileManager().listFiles(folder_, SortyFileType::name)), folderOrder);
    }

    void dateOrderIsNewestFirst() {
        for (const char* name : {"first", "second", "third"}) {
            Fixtures::writeBytes(dir_->filePath(QString::fromLatin1(name) + ".pdf"), "x");
            // 15 ms apart so the three modification times differ.
            QThread::msleep(15);
        }
        QCOMPARE(displayNames(LocalFileManager().listFiles(folder_, SortyFileType::date)),
                 (QStringList{"third", "second", "first"}));
    }

    // The documents of one split are made within an instant or a few; newest first, they come
    // back last part first, whatever order the folder holds them in.
    void documentsOfOneSplitKeepTheOrderTheyWereMadeIn() {
        const QUrl root = LocalFileManager().rootFolderURL();
        // The root is emptied first so only this split's documents are listed, and removed again
        // at the end.
        QDir(urlPath(root)).removeRecursively();
        Fixtures::writePdf(dir_->filePath("source.pdf"), 120);
        const auto source = PDFDocument::fromPath(dir_->filePath("source.pdf"));
        QVERIFY(source);
        QList<QList<int>> groups;
        // One group per page, so the split writes 120 one-page documents.
        for (int page = 0; page < 120; ++page) groups.append(QList<int>{page});
        QCOMPARE(writePageGroups(*source, groups).written, 120);

        QList<int> parts;
        static const QRegularExpression part(QStringLiteral("-(\\d+)$"));
        // The regex takes the trailing "-number" of each display name; newest first should give
        // 120, 119, ... 1.
        for (const QString& name : displayNames(LocalFileManager().listEntries(root, SortyFileType::date)))
            parts.append(part.match(name).captured(1).toInt());
        QList<int> lastFirst;
        for (int k = 120; k >= 1; --k) lastFirst.append(k);
        QCOMPARE(parts, lastFirst);
        QDir(urlPath(root)).removeRecursively();
    }

    void renameMovesTheDocumentAndDropsItsThumbnail() {
        Fixtures::writePdf(dir_->filePath("Report.pdf"), 1);
        Fixtures::writeBytes(dir_->filePath("notes.txt"), "t");
        LocalFileManager store;
        store.listFiles(folder_, SortyFileType::date);
        QVERIFY(QFile::exists(dir_->filePath(".TavrickThumbs/Report.jpg")));
        // The new name gets ".pdf" whatever the old extension was: notes.txt renamed "x" becomes
        // x.pdf.
        store.renameFile(appendingPathComponent(folder_, "Report.pdf"), "Summary");
        store.renameFile(appendingPathComponent(folder_, "notes.txt"), "x");  // no thumbnail: fine
        QCOMPARE(Fixtures::namesIn(dir_->path()), (QStringList{"Summary.pdf", "x.pdf"}));
        // The thumbnail of the renamed PDF is removed rather than moved.
        QVERIFY(Fixtures::namesIn(dir_->filePath(".TavrickThumbs")).isEmpty());
    }

    void renameThatCannotHappenChangesNothing_data() {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<FileError::Code>("code");
        QTest::newRow("target taken") << "Summary" << FileError::Code::fileExists;
        QTest::newRow("separator") << "../Summary" << FileError::Code::invalidName;
        QTest::newRow("sub-path") << "a/b" << FileError::Code::invalidName;
        QTest::newRow("empty, would be a hidden .pdf") << "" << FileError::Code::invalidName;
        QTest::newRow("only the extension") << ".pdf" << FileError::Code::invalidName;
        QTest::newRow("dot") << "." << FileError::Code::invalidName;
        QTest::newRow("dot dot") << ".." << FileError::Code::invalidName;
        QTest::newRow("leading dot, hidden from every listing") << ".Summary" << FileError::Code::invalidName;
        QTest::newRow("nul") << QString("a") + QChar(0) + "b" << FileError::Code::invalidName;
    }
    // Summary.pdf exists to make "target taken" fail; the listing first creates Report.jpg so the
    // test can check it survives.
    void renameThatCannotHappenChangesNothing() {
        QFETCH(QString, newName);
        QFETCH(FileError::Code, code);
        Fixtures::writePdf(dir_->filePath("Report.pdf"), 1);
        Fixtures::writeBytes(dir_->filePath("Summary.pdf"), "summary");
        LocalFileManager store;
        store.listFiles(folder_, SortyFileType::date);
        // Hidden entries are included so any change inside the thumbnail folder's name set would
        // show.
        const QStringList before = Fixtures::namesIn(dir_->path(), QDir::Hidden);
        QCOMPARE(failureOf([&] { store.renameFile(appendingPathComponent(folder_, "Report.pdf"), newName); }), code);
        QCOMPARE(Fixtures::namesIn(dir_->path(), QDir::Hidden), before);
        QVERIFY(QFile::exists(dir_->filePath(".TavrickThumbs/Report.jpg")));
        QCOMPARE(Fixtures::readBytes(dir_->filePath("Summary.pdf")), QByteArray("summary"));
    }

    // The refusing manager is installed after the listing so Report.jpg exists but cannot be
    // removed.
    void thumbnailThatCannotBeRemovedIsAFailure() {
        Fixtures::writePdf(dir_->filePath("Report.pdf"), 1);
        LocalFileManager store;
        store.listFiles(folder_, SortyFileType::date);
        Fixtures::RefusingFileManager refusing(".jpg");
        store.filesManager = &refusing;
        const QUrl report = appendingPathComponent(folder_, "Report.pdf");
        QCOMPARE(failureOf([&] { store.deleteThumbnail(report); }), FileError::Code::noPermission);
        // The rename still reports the refusal, yet Summary.pdf is on disk: the move happens
        // before the thumbnail is removed.
        QCOMPARE(failureOf([&] { store.renameFile(report, "Summary"); }), FileError::Code::noPermission);
        QCOMPARE(Fixtures::namesIn(dir_->path()), QStringList{"Summary.pdf"});  // moved all the same
        QVERIFY(QFile::exists(dir_->filePath(".TavrickThumbs/Report.jpg")));
        // With the default manager back, the first call removes the JPEG and a second finds
        // nothing and does not throw.
        store.filesManager = &FileManager::defaultManager();
        store.deleteThumbnail(report);
        store.deleteThumbnail(report);  // nothing left to remove: no failure
        QVERIFY(!QFile::exists(dir_->filePath(".TavrickThumbs/Report.jpg")));
    }

    // Rows: a taken name gets " (2)" before the extension, then " (3)"; an existing "-3" suffix is
    // kept and " (2)" added after it; without an extension the number goes at the end; a folder
    // named a.pdf counts as taken.
    void freeDestinationNumbersTakenNames_data() {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("destination");
        const QString name = "PDF 05:03:2024 14:07:09.pdf";
        QTest::newRow("free") << QStringList{} << name << name;
        QTest::newRow("taken") << QStringList{name} << name << "PDF 05:03:2024 14:07:09 (2).pdf";
        QTest::newRow("taken twice") << QStringList{name, "PDF 05:03:2024 14:07:09 (2).pdf"} << name
                                     << "PDF 05:03:2024 14:07:09 (3).pdf";
        QTest::newRow("indexed") << QStringList{"PDF 05:03:2024 14:07:09-3.pdf"} << "PDF 05:03:2024 14:07:09-3.pdf"
                                 << "PDF 05:03:2024 14:07:09-3 (2).pdf";
        QTest::newRow("no extension") << QStringList{"notes"} << "notes"
                                      << "notes (2)";
        QTest::newRow("taken by a folder") << QStringList{"a.pdf/"} << "a.pdf"
                                           << "a (2).pdf";
    }
    void freeDestinationNumbersTakenNames() {
        QFETCH(QStringList, existing);
        QFETCH(QString, fileName);
        QFETCH(QString, destination);
        for (const QString& item : existing) {
            // A trailing slash in the data marks a folder; chopped(1) strips it before mkdir.
            if (item.endsWith('/'))
                QDir(dir_->path()).mkdir(item.chopped(1));
            else
                Fixtures::writeBytes(dir_->filePath(item), "x");
        }
        QCOMPARE(LocalFileManager().freeDestination(folder_, fileName), appendingPathComponent(folder_, destination));
    }

private:
    // Owns the per-test temporary folder; replacing or destroying it removes the folder from disk.
    std::unique_ptr<QTemporaryDir> dir_;
    // URL form of dir_'s path, set in init and passed to every store call.
    QUrl folder_;
};

TAVRICK_TEST_MAIN(DocumentStoreTest)
#include "test_document_store.moc"
