// Documents whose file another program changes while they are open: cut short, copied over in
// place with a smaller or a larger PDF, rewritten with its modification time put back. Nothing
// crashes, pages that were not drawn yet do not draw, and nothing made from such a document is
// written or handed out as done. A file replaced by rename stays readable as it was opened.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <functional>

#include "PDFFixtures.h"
#include "platform/pdf/PDFDocument.h"
#include "support/TestMain.h"

using namespace PDFFixtures;

namespace {

using Change = std::function<void(const QString& path)>;

// Writes bytes over the file in place (same inode), as `cp` onto an existing file does.
void overwriteInPlace(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QStringList pageNames(int count) {
    QStringList names;
    for (int i = 1; i <= count; ++i) names << QStringLiteral("Page %1").arg(i);
    return names;
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QSizeF kThumbnail(100, 130);

}  // namespace

class PDFFileChangesTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.filePath(name); }

private Q_SLOTS:
    void changesInPlaceFailReadsAndWrites_data() {
        QTest::addColumn<Change>("change");
        QTest::newRow("cut short") << Change([](const QString& path) {
            QVERIFY(::truncate(QFile::encodeName(path).constData(), QFileInfo(path).size() / 3) == 0);
        });
        QTest::newRow("smaller PDF copied over it")
            << Change([](const QString& path) { overwriteInPlace(path, textPDF({"Small"})); });
        QTest::newRow("larger PDF copied over it")
            << Change([](const QString& path) { overwriteInPlace(path, textPDF(pageNames(40))); });
        QTest::newRow("same size, modification time put back") << Change([](const QString& path) {
            struct stat before {};
            const QByteArray encoded = QFile::encodeName(path);
            QVERIFY(::stat(encoded.constData(), &before) == 0);
            QByteArray bytes = contentsOf(path);
            bytes.replace("Page", "Gape");
            overwriteInPlace(path, bytes);
            const struct timespec times[2] = {before.st_atim, before.st_mtim};
            QVERIFY(::utimensat(AT_FDCWD, encoded.constData(), times, 0) == 0);
        });
    }
    void changesInPlaceFailReadsAndWrites() {
        QFETCH(Change, change);
        const QString source = path("changing.pdf");
        const QString copy = path("copy.pdf");
        const QString edited = path("edited.pdf");
        QFile::remove(copy);
        QFile::remove(edited);
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(textPDF(pageNames(6)));
        file.close();

        auto document = PDFDocument::fromPath(source);
        QVERIFY(document);
        QVERIFY(!isBlank(document->pageAtIndex(0)->thumbnailOfSize(kThumbnail, PDFDisplayBox::cropBox)));
        change(source);
        const QByteArray changed = contentsOf(source);

        // A page not drawn before does not draw now; the document says why.
        QVERIFY(document->pageAtIndex(5)->thumbnailOfSize(kThumbnail, PDFDisplayBox::cropBox).isNull());
        QCOMPARE(document->lastError().code, PDFError::Code::changedOnDisk);
        // Nothing made from it is written or handed out: neither its bytes as they are nor an edit.
        QVERIFY(!document->writeToURL(QUrl::fromLocalFile(copy)));
        QVERIFY(!QFile::exists(copy));
        QCOMPARE(document->lastError().code, PDFError::Code::writeFailed);
        QVERIFY(document->lastError().localizedDescription.contains("changed by another program"));
        QVERIFY(document->dataRepresentation().isEmpty());
        document->removePageAtIndex(0);
        QVERIFY(!document->writeToURL(QUrl::fromLocalFile(edited)));
        QVERIFY(!QFile::exists(edited));
        QVERIFY(document->dataRepresentation().isEmpty());
        // Writing back over its own file leaves the file as the other program made it.
        QVERIFY(!document->writeToURL(QUrl::fromLocalFile(source)));
        QCOMPARE(contentsOf(source), changed);
    }

    // The project's own writes replace files by rename: the open document keeps the version it
    // opened, draws it and writes it.
    void aFileReplacedByRenameStaysAsOpened() {
        const QString source = path("replaced.pdf");
        const QByteArray original = textPDF(pageNames(3));
        QSaveFile first(source);
        QVERIFY(first.open(QIODevice::WriteOnly));
        first.write(original);
        QVERIFY(first.commit());
        auto document = PDFDocument::fromPath(source);
        QVERIFY(document);

        QSaveFile second(source);
        QVERIFY(second.open(QIODevice::WriteOnly));
        second.write(textPDF({"Other"}));
        QVERIFY(second.commit());

        QVERIFY(!isBlank(document->pageAtIndex(2)->thumbnailOfSize(kThumbnail, PDFDisplayBox::cropBox)));
        QCOMPARE(document->dataRepresentation(), original);
        document->removePageAtIndex(0);
        QVERIFY(document->writeToURL(QUrl::fromLocalFile(path("kept.pdf"))));
        QCOMPARE(pageTexts(contentsOf(path("kept.pdf"))), (QStringList{"Page 2", "Page 3"}));
    }
};

TAVRICK_TEST_MAIN(PDFFileChangesTest)
#include "test_pdf_file_changes.moc"
