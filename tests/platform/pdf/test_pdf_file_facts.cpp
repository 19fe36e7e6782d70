#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/pdf/PDFFileFacts.h"
#include "support/TestMain.h"

namespace {

using Status = PDFFileSummary::Status;
using FirstPage = PDFFileSummary::FirstPage;

PDFFileSummary facts(Status status, int pageCount, FirstPage firstPage) {
    PDFFileSummary summary;
    summary.status = status;
    summary.pageCount = pageCount;
    summary.firstPage = firstPage;
    return summary;
}

// A version of the file at path (made when missing): its device and inode, the given times.
PDFFileIdentity version(const QString& path, std::int64_t changedNs) {
    QFile file(path);
    if (!file.exists() && file.open(QIODevice::WriteOnly)) file.close();
    PDFFileIdentity identity = PDFFileIdentity::ofPath(path).value_or(PDFFileIdentity{});
    identity.size = 1000;
    identity.modifiedNs = identity.changedNs = changedNs;
    return identity;
}

QByteArray noteOf(const PDFFileIdentity& identity, int pageCount) {
    return "v1 " + QByteArray::number(qulonglong(identity.device)) + ' ' +
           QByteArray::number(qulonglong(identity.inode)) + " 1000 " + QByteArray::number(identity.modifiedNs) + ' ' +
           QByteArray::number(identity.changedNs) + " readable " + QByteArray::number(pageCount) + " drawn\n";
}

qsizetype linesIn(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : -1;
}

}  // namespace

class PDFFileFactsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString document(const QString& name) const { return dir_.filePath(name); }

private Q_SLOTS:
    void init() {
        PDFFileFacts::keepNotesIn(QStringLiteral(".notes"));
        QDir(dir_.path()).removeRecursively();
        QDir().mkpath(dir_.filePath(".notes"));
    }
    void cleanup() { PDFFileFacts::keepNotesIn({}); }

    // What a run noted is what the next run finds, for that version only; a late first page is
    // tried again by the next run.
    void aLaterRunFindsWhatWasNoted() {
        PDFFileFacts::remember(document("a.pdf"), version(document("a.pdf"), 10),
                               facts(Status::readable, 10, FirstPage::drawn));
        PDFFileFacts::remember(document("b.pdf"), version(document("b.pdf"), 10),
                               facts(Status::readable, 3, FirstPage::late));
        PDFFileFacts::remember(document("c.pdf"), version(document("c.pdf"), 10),
                               facts(Status::overBudget, 0, FirstPage::notTried));
        QCOMPARE(PDFFileFacts::find(document("b.pdf"), version(document("b.pdf"), 10))->firstPage, FirstPage::late);

        PDFFileFacts::forgetAll();
        const auto a = PDFFileFacts::find(document("a.pdf"), version(document("a.pdf"), 10));
        QVERIFY(a);
        QCOMPARE(a->pageCount, 10);
        QCOMPARE(a->firstPage, FirstPage::drawn);
        QCOMPARE(PDFFileFacts::find(document("b.pdf"), version(document("b.pdf"), 10))->firstPage, FirstPage::notTried);
        QCOMPARE(PDFFileFacts::find(document("c.pdf"), version(document("c.pdf"), 10))->status, Status::overBudget);
        QVERIFY(!PDFFileFacts::find(document("a.pdf"), version(document("a.pdf"), 11)));  // changed since
    }

    // Lines of earlier notes stand for checked versions; a counted version is noted as such, a
    // word that is no reading makes no note, and a checked version is not taken back to counted.
    void notesTellCountedFromChecked() {
        const PDFFileIdentity earlier = version(document("earlier.pdf"), 10);
        const PDFFileIdentity odd = version(document("odd.pdf"), 10);
        const PDFFileIdentity listed = version(document("listed.pdf"), 10);
        QFile notes(PDFFileFacts::notesFileOf(dir_.path()));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write(noteOf(earlier, 7) + noteOf(odd, 9).chopped(1) + " guessed\n");
        notes.close();
        PDFFileSummary counted = facts(Status::readable, 500, FirstPage::drawn);
        counted.reading = PDFFileSummary::Reading::counted;
        PDFFileFacts::remember(document("listed.pdf"), listed, counted);
        PDFFileFacts::forgetAll();
        QCOMPARE(PDFFileFacts::find(document("earlier.pdf"), earlier)->reading, PDFFileSummary::Reading::checked);
        QVERIFY(!PDFFileFacts::find(document("odd.pdf"), odd));
        QCOMPARE(PDFFileFacts::find(document("listed.pdf"), listed)->reading, PDFFileSummary::Reading::counted);

        PDFFileFacts::remember(document("listed.pdf"), listed, facts(Status::readable, 498, FirstPage::drawn));
        PDFFileFacts::remember(document("listed.pdf"), listed, counted);  // a counting that ended later
        PDFFileFacts::forgetAll();
        const auto known = PDFFileFacts::find(document("listed.pdf"), listed);
        QCOMPARE(known->reading, PDFFileSummary::Reading::checked);
        QCOMPARE(known->pageCount, 498);
    }

    // Without the notes folder nothing is written; a line cut short is no note.
    void notesAreOnlyWhereTheFolderIsAndWholeLinesOnly() {
        QDir(dir_.filePath(".notes")).removeRecursively();
        PDFFileFacts::remember(document("a.pdf"), version(document("a.pdf"), 10),
                               facts(Status::readable, 2, FirstPage::drawn));
        QVERIFY(!QFileInfo::exists(dir_.filePath(".notes")));

        QDir().mkpath(dir_.filePath(".notes"));
        QFile notes(PDFFileFacts::notesFileOf(dir_.path()));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write(noteOf(version(document("e.pdf"), 10), 7) + noteOf(version(document("f.pdf"), 10), 9).chopped(4));
        notes.close();
        PDFFileFacts::forgetAll();
        QCOMPARE(PDFFileFacts::find(document("e.pdf"), version(document("e.pdf"), 10))->pageCount, 7);
        QVERIFY(!PDFFileFacts::find(document("f.pdf"), version(document("f.pdf"), 10)));
    }

    // A file edited many times keeps one version in the notes, once they are read again.
    void editsDoNotMakeTheNotesGrow() {
        for (int edit = 0; edit < 600; ++edit)
            PDFFileFacts::remember(document("a.pdf"), version(document("a.pdf"), edit),
                                   facts(Status::readable, edit, FirstPage::drawn));
        PDFFileFacts::forgetAll();
        QCOMPARE(PDFFileFacts::find(document("a.pdf"), version(document("a.pdf"), 599))->pageCount, 599);
        QVERIFY(!PDFFileFacts::find(document("a.pdf"), version(document("a.pdf"), 598)));
        QCOMPARE(linesIn(PDFFileFacts::notesFileOf(dir_.path())), 1);
    }

    // Notes grown far beyond the folder (here 200 MB of versions of files that are gone) keep
    // only the files still there, and are written afresh with just those.
    void notesOfGoneFilesAreDroppedAndCompacted() {
        const PDFFileIdentity kept = version(document("kept.pdf"), 10);
        const PDFFileIdentity gone = version(document("gone.pdf"), 10);
        QVERIFY(QFile::remove(document("gone.pdf")));
        {
            QFile notes(PDFFileFacts::notesFileOf(dir_.path()));
            QVERIFY(notes.open(QIODevice::WriteOnly));
            notes.write(noteOf(kept, 4) + noteOf(gone, 5));
            QByteArray block;
            for (qint64 written = 0, inode = 1; written < (200 << 20); written += block.size()) {
                block.clear();
                for (int line = 0; line < 100000; ++line, ++inode)
                    block += "v1 42 " + QByteArray::number(inode) + " 1000 10 10 readable 1 drawn\n";
                QCOMPARE(notes.write(block), block.size());
            }
        }
        QCOMPARE(PDFFileFacts::find(document("kept.pdf"), kept)->pageCount, 4);
        QVERIFY(!PDFFileFacts::find(document("gone.pdf"), gone));
        QCOMPARE(linesIn(PDFFileFacts::notesFileOf(dir_.path())), 1);
    }

    // Anything but a regular file in place of the notes is neither read nor written, and never
    // waited for: a FIFO would block an open for reading until a writer comes.
    void aFifoInPlaceOfTheNotesIsLeftAlone() {
        const QString notes = PDFFileFacts::notesFileOf(dir_.path());
        QCOMPARE(::mkfifo(QFile::encodeName(notes).constData(), 0600), 0);
        const PDFFileIdentity a = version(document("a.pdf"), 10);
        QVERIFY(!PDFFileFacts::find(document("a.pdf"), a));
        PDFFileFacts::remember(document("a.pdf"), a, facts(Status::readable, 2, FirstPage::drawn));
        QCOMPARE(PDFFileFacts::find(document("a.pdf"), a)->pageCount, 2);  // kept for the run
        QVERIFY(!QFileInfo(notes).isFile());
    }
};

TAVRICK_TEST_MAIN(PDFFileFactsTest)
#include "test_pdf_file_facts.moc"
