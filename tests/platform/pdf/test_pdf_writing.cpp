// Writing documents into files: streamed, complete or not at all, and a protected file is kept
// only when it opens again with its password.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "PDFFixtures.h"
#include "platform/foundation/FileError.h"
#include "platform/pdf/PDFDocument.h"
#include "support/FileSizeLimit.h"
#include "support/TestMain.h"

using namespace PDFFixtures;

namespace {

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class PDFWritingTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.filePath(name); }
    // Every entry of the folder, hidden ones too: a write leaves nothing of its own behind.
    QStringList entries() const {
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

private Q_SLOTS:
    void init() {
        for (const QString& name : entries()) QFile::remove(path(name));
    }

    // Changed and unchanged documents both reach the file whole, replacing what was there and
    // keeping its permissions.
    void writesChangedAndUnchangedDocuments() {
        const QByteArray source = textPDF({"One", "Two"});
        auto unchanged = PDFDocument::fromData(source);
        QVERIFY(QFile(path("doc.pdf")).open(QIODevice::WriteOnly));
        QVERIFY(unchanged->writeToURL(QUrl::fromLocalFile(path("doc.pdf"))));
        QCOMPARE(contentsOf(path("doc.pdf")), source);

        const QFile::Permissions own = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
        QVERIFY(QFile::setPermissions(path("doc.pdf"), own));
        unchanged->insertPage(*unchanged->pageAtIndex(0), 2);
        unchanged->saveToURL(QUrl::fromLocalFile(path("doc.pdf")), FileDurability::endOfBatch);
        QCOMPARE(pageTexts(contentsOf(path("doc.pdf"))), (QStringList{"One", "Two", "One"}));
        QCOMPARE(QFile::permissions(path("doc.pdf")) & ~(QFile::ReadUser | QFile::WriteUser), own);
        QCOMPARE(entries(), QStringList{"doc.pdf"});
    }

    // A disk that fills up during the write: the reason is told, the earlier file stays as it
    // was and no partial file is left, under any name.
    void aWriteCutShortLeavesTheOldFile_data() {
        QTest::addColumn<int>("pages");
        QTest::newRow("fits the stream's buffer") << 2;
        QTest::newRow("many pages") << 40;
    }
    void aWriteCutShortLeavesTheOldFile() {
        QFETCH(int, pages);
        QStringList texts;
        for (int i = 0; i < pages; ++i) texts << QStringLiteral("Page %1").arg(i);
        auto document = PDFDocument::fromData(textPDF(texts));
        document->removePageAtIndex(0);
        const QByteArray old = textPDF({"Old"});
        QFile earlier(path("doc.pdf"));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write(old);
        earlier.close();

        QString reason;
        {
            const TestSupport::FileSizeLimit limit(1024);
            try {
                document->saveToURL(QUrl::fromLocalFile(path("doc.pdf")));
            } catch (const FileError& error) {
                reason = error.localizedDescription();
            }
            QVERIFY(!document->writeToURL(QUrl::fromLocalFile(path("doc.pdf"))));
        }
        QVERIFY2(reason.startsWith(QStringLiteral("The file \u201Cdoc.pdf\u201D couldn\u2019t be saved: ")),
                 qPrintable(reason));
        QCOMPARE(contentsOf(path("doc.pdf")), old);
        QCOMPARE(entries(), QStringList{"doc.pdf"});
    }

    // AES-256 takes at most 127 bytes of UTF-8; a longer password gives a file that opens with
    // nothing, so it is never kept. Up to the limit, multi-byte characters included, it opens.
    void keepsAProtectedFileOnlyWhenItOpensWithItsPassword_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("kept");
        QTest::newRow("127 bytes") << QString(63, QChar(0xE9)) + "a" << true;
        QTest::newRow("128 bytes") << QString(64, QChar(0xE9)) << false;
        QTest::newRow("200 ASCII characters") << QString(200, 'p') << false;
    }
    void keepsAProtectedFileOnlyWhenItOpensWithItsPassword() {
        QFETCH(QString, password);
        QFETCH(bool, kept);
        auto document = PDFDocument::fromData(textPDF({"Private"}));
        const QUrl target = QUrl::fromLocalFile(path("locked.pdf"));
        QString reason;
        try {
            document->saveToURL(target, PDFWriteOptions{password, password});
        } catch (const FileError& error) {
            reason = error.localizedDescription();
        }
        if (!kept) {
            QVERIFY2(reason.contains("does not open with its password"), qPrintable(reason));
            QVERIFY(entries().isEmpty());
            return;
        }
        QVERIFY2(reason.isEmpty(), qPrintable(reason));
        auto locked = PDFDocument::fromURL(target);
        QVERIFY(locked && locked->isLocked());
        QVERIFY(locked->unlockWithPassword(password));
        QCOMPARE(locked->pageCount(), 1);
        QCOMPARE(pageTexts(contentsOf(path("locked.pdf")), password), QStringList{"Private"});
        QCOMPARE(entries(), QStringList{"locked.pdf"});
    }
};

TAVRICK_TEST_MAIN(PDFWritingTest)
#include "test_pdf_writing.moc"
