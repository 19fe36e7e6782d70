#include <QDir>
#include <QFile>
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

PDFFileIdentity version(std::uint64_t inode, std::int64_t changedNs) {
    return {42, inode, 1000, changedNs, changedNs};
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
        PDFFileFacts::remember(document("a.pdf"), version(1, 10), facts(Status::readable, 10, FirstPage::drawn));
        PDFFileFacts::remember(document("b.pdf"), version(2, 10), facts(Status::readable, 3, FirstPage::late));
        PDFFileFacts::remember(document("c.pdf"), version(3, 10), facts(Status::overBudget, 0, FirstPage::notTried));
        QCOMPARE(PDFFileFacts::find(document("b.pdf"), version(2, 10))->firstPage, FirstPage::late);

        PDFFileFacts::forgetAll();
        const auto a = PDFFileFacts::find(document("a.pdf"), version(1, 10));
        QVERIFY(a);
        QCOMPARE(a->pageCount, 10);
        QCOMPARE(a->firstPage, FirstPage::drawn);
        QCOMPARE(PDFFileFacts::find(document("b.pdf"), version(2, 10))->firstPage, FirstPage::notTried);
        QCOMPARE(PDFFileFacts::find(document("c.pdf"), version(3, 10))->status, Status::overBudget);
        QVERIFY(!PDFFileFacts::find(document("a.pdf"), version(1, 11)));  // changed since
    }

    // Without the notes folder nothing is written; a line cut short is no note.
    void notesAreOnlyWhereTheFolderIsAndWholeLinesOnly() {
        QDir(dir_.filePath(".notes")).removeRecursively();
        PDFFileFacts::remember(document("a.pdf"), version(1, 10), facts(Status::readable, 2, FirstPage::drawn));
        QVERIFY(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());

        QDir().mkpath(dir_.filePath(".notes"));
        QFile notes(PDFFileFacts::notesFileOf(dir_.path()));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("v1 42 5 1000 10 10 readable 7 drawn\nv1 42 6 1000 10 10 readable 9 dr");
        notes.close();
        PDFFileFacts::forgetAll();
        QCOMPARE(PDFFileFacts::find(document("e.pdf"), version(5, 10))->pageCount, 7);
        QVERIFY(!PDFFileFacts::find(document("f.pdf"), version(6, 10)));
    }

    // A file edited many times keeps one version in the notes, once they are read again.
    void editsDoNotMakeTheNotesGrow() {
        for (int edit = 0; edit < 600; ++edit)
            PDFFileFacts::remember(document("a.pdf"), version(1, edit),
                                   facts(Status::readable, edit, FirstPage::drawn));
        PDFFileFacts::forgetAll();
        QCOMPARE(PDFFileFacts::find(document("a.pdf"), version(1, 599))->pageCount, 599);
        QVERIFY(!PDFFileFacts::find(document("a.pdf"), version(1, 598)));
        QCOMPARE(linesIn(PDFFileFacts::notesFileOf(dir_.path())), 1);
    }
};

TAVRICK_TEST_MAIN(PDFFileFactsTest)
#include "test_pdf_file_facts.moc"
