// A file whose page tree names a page object that does not exist, and one that is no page at
// all, gives the same outcome in every page tool: each keeps such a page, in its place, as an
// empty page of the size its page tree gives it.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "../platform/pdf/HostilePDFs.h"
#include "documents/LocalFileManager.h"
#include "pagetools/LockPDFVC.h"
#include "pagetools/MergedDocument.h"
#include "pagetools/PageGroupSplit.h"
#include "pagetools/PageImage.h"
#include "pagetools/PagesDocument.h"
#include "platform/foundation/URL.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFPage.h"
#include "support/PageWidths.h"
#include "support/TestMain.h"

namespace {

// The pages of the fixture as their widths: the two damaged ones take the tree's 250 points.
const QList<int> kKeptPages{200, 250, 250, 300};

// Cleaned path of the app folder, so equality checks and joins with '/' all use one form.
QString appFolder() {
    return QDir::cleanPath(urlPath(LocalFileManager().rootFolderURL()));
}

// Names of the PDF files directly in the app folder, sorted by name: the documents the tools
// wrote.
QStringList documentsInAppFolder() {
    return QDir(appFolder()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

// Media box widths rounded to whole points, in page order. Since the fixture's pages differ in
// width, the list shows which pages survived and in what order.
QList<int> pageWidths(const PDFDocument& document) {
    QList<int> widths;
    for (int i = 0; i < document.pageCount(); ++i)
        widths << qRound(document.pageAtIndex(i)->boundsForBox(PDFDisplayBox::mediaBox).width());
    return widths;
}

}  // namespace

class DamagedPagesTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Path of the damaged fixture, written once into dir_, which lives as long as the test object.
    QString source_;

private Q_SLOTS:
    void initTestCase() {
        source_ = dir_.filePath(QStringLiteral("damaged.pdf"));
        QFile file(source_);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(HostilePDFs::missingPageObjects());
    }
    // Emptied and recreated before every test, so the documents listed afterwards are only those
    // this test wrote.
    void init() {
        QDir(appFolder()).removeRecursively();
        QVERIFY(QDir().mkpath(appFolder()));
    }

    // Page 1 is one of the two damaged pages: it still renders, to a non-null and blank thumbnail.
    void theDocumentShowsEveryPageAndDrawsTheEmptyOnes() {
        const auto document = PDFDocument::fromPath(source_);
        QVERIFY(document);
        QCOMPARE(pageWidths(*document), kKeptPages);
        const QImage empty = document->pageAtIndex(1)->thumbnailOfSize(QSizeF(50, 50), PDFDisplayBox::cropBox);
        QVERIFY(!empty.isNull());
        QVERIFY(PDFFixtures::isBlank(empty));
    }

    void mergeKeepsThem() {
        // Merging the file with itself gives kKeptPages twice. This is checked in memory and again
        // after writing, where ::pageWidths also finds the path-taking overload.
        const auto merged = mergedDocument({QUrl::fromLocalFile(source_), QUrl::fromLocalFile(source_)});
        QCOMPARE(pageWidths(*merged), kKeptPages + kKeptPages);
        const QString output = dir_.filePath(QStringLiteral("merged.pdf"));
        QVERIFY(merged->writeToURL(QUrl::fromLocalFile(output)));
        QCOMPARE(::pageWidths(output), kKeptPages + kKeptPages);
    }

    void splitKeepsThem() {
        const auto document = PDFDocument::fromPath(source_);
        QVERIFY(document);
        // Groups {0,1} and {2,3} become two documents with unknown names. Their widths are
        // gathered and sorted, so 200,250 and 250,300 compare as 200,250,250,300.
        const PageGroupSplitResult result = writePageGroups(*document, {{0, 1}, {2, 3}});
        QCOMPARE(result.written, 2);
        QCOMPARE(result.failed, 0);
        QList<int> widths;
        for (const QString& name : documentsInAppFolder()) widths << ::pageWidths(appFolder() + '/' + name);
        std::sort(widths.begin(), widths.end());
        QCOMPARE(widths, (QList<int>{200, 250, 250, 300}));
    }

    // Organize and delete pages work on the pages of one load, as their screens do.
    void organizeAndDeletePagesKeepThem_data() {
        // chosen holds indices into one load, in the order they are written; widths holds the
        // expected result, e.g. reversed gives 300,250,250,200.
        QTest::addColumn<QList<int>>("chosen");
        QTest::addColumn<QList<int>>("widths");
        QTest::newRow("organize: reversed") << QList<int>{3, 2, 1, 0} << QList<int>{300, 250, 250, 200};
        QTest::newRow("delete pages: the first deleted") << QList<int>{1, 2, 3} << QList<int>{250, 250, 300};
    }
    void organizeAndDeletePagesKeepThem() {
        QFETCH(QList<int>, chosen);
        QFETCH(QList<int>, widths);
        const QList<PageImage> loaded = loadPageImages(source_);
        QCOMPARE(loaded.size(), kKeptPages.size());
        QList<PageImage> pages;
        for (int index : chosen) pages << loaded[index];
        // Written to out.pdf in the app folder; on failure errorDescription is shown.
        const PagesDocumentWrite written = writePagesDocument(pages, LocalFileManager(), QStringLiteral("out.pdf"));
        QVERIFY2(written.succeeded(), qPrintable(written.errorDescription));
        QCOMPARE(::pageWidths(urlPath(written.destination)), widths);
    }

    // Locking writes exactly one document to the app folder. Once opened with the same password,
    // it has the same pages as the source.
    void lockKeepsThem() {
        QVERIFY(LockPDFVC::lockDocument(PDFFile(QStringLiteral("damaged.pdf"), QUrl::fromLocalFile(source_)),
                                        QStringLiteral("pw"), LocalFileManager().rootFolderURL()));
        const QStringList locked = documentsInAppFolder();
        QCOMPARE(locked.size(), 1);
        const auto document = PDFDocument::fromPath(appFolder() + '/' + locked.first());
        QVERIFY(document && document->unlockWithPassword(QStringLiteral("pw")));
        QCOMPARE(pageWidths(*document), kKeptPages);
    }
};

TAVRICK_TEST_MAIN(DamagedPagesTest)
#include "test_damaged_pages.moc"
