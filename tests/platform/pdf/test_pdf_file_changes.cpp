// Documents whose file another program changes while they are open. A change of the bytes (cut
// short, copied over in place with a smaller or a larger PDF, rewritten with its times put back)
// crashes nothing: pages that were not drawn yet do not draw, and nothing made from such a
// document is written or handed out as done. Anything else (new permissions, another name, a
// rename, the same bytes written again) changes nothing. A write over the document's own file
// never replaces a file another program put in its place, nor brings back one it removed.
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "OtherPrograms.h"
#include "PDFFixtures.h"
#include "platform/pdf/PDFDocument.h"
#include "support/TestMain.h"

using namespace PDFFixtures;
using namespace OtherPrograms;

namespace {

using Change = std::function<void(const QString& path)>;

QStringList pageNames(int count) {
    QStringList names;
    for (int i = 1; i <= count; ++i) names << QStringLiteral("Page %1").arg(i);
    return names;
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile::remove(path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The bytes with the same length and other page texts.
QByteArray otherTexts(QByteArray bytes) {
    return bytes.replace("Page", "Gape");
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
        QTest::newRow("same size, times put back")
            << Change([](const QString& path) { overwriteInPlaceKeepingTimes(path, otherTexts(contentsOf(path))); });
        QTest::newRow("same size, times put back, another name") << Change([](const QString& path) {
            addName(path, path + ".link");
            overwriteInPlaceKeepingTimes(path, otherTexts(contentsOf(path)));
        });
    }
    void changesInPlaceFailReadsAndWrites() {
        QFETCH(Change, change);
        const QString source = path("changing.pdf");
        const QString copy = path("copy.pdf");
        const QString edited = path("edited.pdf");
        QFile::remove(copy);
        QFile::remove(edited);
        writeFile(source, textPDF(pageNames(6)));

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

    // Only the bytes count: after these the document draws, and its edits are written over its
    // file, again and again, wherever that file now is; a name it left is not brought back.
    void changesThatKeepTheBytesStopNothing_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("nowAt");  // the file's name afterwards, when it moved
        QTest::newRow("permissions") << Change([](const QString& path) {
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
        }) << QString();
        QTest::newRow("another name") << Change([](const QString& path) { addName(path, path + ".link"); })
                                      << QString();
        QTest::newRow("renamed") << Change([](const QString& path) {
            QVERIFY(QFile::rename(path, QFileInfo(path).dir().filePath("moved.pdf")));
        }) << QStringLiteral("moved.pdf");
        QTest::newRow("renamed and back") << Change([](const QString& path) {
            QVERIFY(QFile::rename(path, path + ".away"));
            QVERIFY(QFile::rename(path + ".away", path));
        }) << QString();
        QTest::newRow("same bytes written again")
            << Change([](const QString& path) { overwriteInPlaceKeepingTimes(path, contentsOf(path)); }) << QString();
    }
    void changesThatKeepTheBytesStopNothing() {
        QFETCH(Change, change);
        QFETCH(QString, nowAt);
        const QString source = path("kept.pdf");
        QFile::remove(path("moved.pdf"));
        writeFile(source, textPDF(pageNames(4)));
        auto document = PDFDocument::fromPath(source);
        QVERIFY(document);
        change(source);
        const QString file = nowAt.isEmpty() ? source : path(nowAt);

        QVERIFY(!isBlank(document->pageAtIndex(3)->thumbnailOfSize(kThumbnail, PDFDisplayBox::cropBox)));
        for (const QStringList& left : {QStringList{"Page 2", "Page 3", "Page 4"}, QStringList{"Page 3", "Page 4"}}) {
            document->removePageAtIndex(0);
            QVERIFY2(document->writeToURL(QUrl::fromLocalFile(source)),
                     qPrintable(document->lastError().localizedDescription));
            QCOMPARE(pageTexts(contentsOf(file)), left);
        }
        QCOMPARE(QFile::exists(source), nowAt.isEmpty());
        QCOMPARE(document->documentURL(), QUrl::fromLocalFile(file));
    }

    // Another program saves a new version by renaming it over the file, or removes the file: the
    // open document keeps drawing the version it opened and writes it elsewhere, but never over
    // its own place.
    void aWriteNeverReplacesAnotherProgramsFile_data() {
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QString>("reason");
        QTest::newRow("saved over it by rename") << false << "replaced by another program";
        QTest::newRow("removed") << true << "removed by another program";
    }
    void aWriteNeverReplacesAnotherProgramsFile() {
        QFETCH(bool, removed);
        QFETCH(QString, reason);
        const QString source = path("theirs.pdf");
        const QByteArray original = textPDF(pageNames(3));
        const QByteArray theirs = textPDF({"Theirs"});
        writeFile(source, original);
        auto document = PDFDocument::fromPath(source);
        QVERIFY(document);
        if (removed)
            QVERIFY(QFile::remove(source));
        else
            saveByRename(source, theirs);

        QVERIFY(!isBlank(document->pageAtIndex(2)->thumbnailOfSize(kThumbnail, PDFDisplayBox::cropBox)));
        QCOMPARE(document->dataRepresentation(), original);
        document->removePageAtIndex(0);
        QVERIFY(!document->writeToURL(QUrl::fromLocalFile(source)));
        QCOMPARE(document->lastError().code, PDFError::Code::writeFailed);
        QVERIFY2(document->lastError().localizedDescription.contains(reason),
                 qPrintable(document->lastError().localizedDescription));
        QCOMPARE(QFile::exists(source), !removed);
        if (!removed) QCOMPARE(contentsOf(source), theirs);
        QVERIFY(document->writeToURL(QUrl::fromLocalFile(path("elsewhere.pdf"))));
        QCOMPARE(pageTexts(contentsOf(path("elsewhere.pdf"))), (QStringList{"Page 2", "Page 3"}));
    }
};

TAVRICK_TEST_MAIN(PDFFileChangesTest)
#include "test_pdf_file_changes.moc"
