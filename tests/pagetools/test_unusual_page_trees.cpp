// Files that mature readers read although their page tree or header is unusual give the same
// outcome in every page tool: each keeps their pages, in their places.
// - A page tree naming a page object that does not exist, or one that is no page at all: each
//   such page is kept as an empty page of the size its page tree gives it.
// - A page listed twice in the page tree: two pages.
// - A header that is missing, mangled or later than the first KiB: read as the rest parses.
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
#include "platform/pdf/PDFFileProbe.h"
#include "platform/pdf/PDFPage.h"
#include "support/PageWidths.h"
#include "support/TestMain.h"

namespace {

QString appFolder() {
    return QDir::cleanPath(urlPath(LocalFileManager().rootFolderURL()));
}

QStringList documentsInAppFolder() {
    return QDir(appFolder()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

QList<int> pageWidths(const PDFDocument& document) {
    QList<int> widths;
    for (int i = 0; i < document.pageCount(); ++i)
        widths << qRound(document.pageAtIndex(i)->boundsForBox(PDFDisplayBox::mediaBox).width());
    return widths;
}

QList<int> reversed(QList<int> list) {
    std::reverse(list.begin(), list.end());
    return list;
}

}  // namespace

class UnusualPageTreesTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Each file with the widths of the pages a reader shows, in order.
    void addFiles() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QList<int>>("kept");
        const auto add = [this](const char* name, const QByteArray& bytes, const QList<int>& kept) {
            const QString path = dir_.filePath(QString::fromLatin1(name) + QStringLiteral(".pdf"));
            QFile file(path);
            if (file.open(QIODevice::WriteOnly)) file.write(bytes);
            QTest::newRow(name) << path << kept;
        };
        // The two damaged pages take the tree's 250 points.
        add("missing page objects", HostilePDFs::missingPageObjects(), {200, 250, 250, 300});
        add("page listed twice", HostilePDFs::repeatedPage(), {200, 200, 300});
        add("no header", HostilePDFs::withDamagedHeader(HostilePDFs::HeaderDamage::missing), {200, 250, 300});
        add("mangled header", HostilePDFs::withDamagedHeader(HostilePDFs::HeaderDamage::mangled), {200, 250, 300});
        add("header after the first KiB", HostilePDFs::withDamagedHeader(HostilePDFs::HeaderDamage::late),
            {200, 250, 300});
    }

private Q_SLOTS:
    void init() {
        QDir(appFolder()).removeRecursively();
        QVERIFY(QDir().mkpath(appFolder()));
    }

    // The list, a file open and an open from bytes agree, and every page draws.
    void theDocumentShowsEveryPage_data() { addFiles(); }
    void theDocumentShowsEveryPage() {
        QFETCH(QString, source);
        QFETCH(QList<int>, kept);
        const PDFFileSummary listed = probePDFFile(source, QSize(60, 80));
        QCOMPARE(listed.status, PDFFileSummary::Status::readable);
        QCOMPARE(listed.pageCount, kept.size());
        QVERIFY(!listed.thumbnail.isNull());
        QFile file(source);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const auto fromData = PDFDocument::fromData(file.readAll());
        QVERIFY(fromData);
        QCOMPARE(pageWidths(*fromData), kept);
        const auto document = PDFDocument::fromPath(source);
        QVERIFY(document);
        QCOMPARE(pageWidths(*document), kept);
        for (int i = 0; i < document->pageCount(); ++i) {
            const QImage page = document->pageAtIndex(i)->thumbnailOfSize(QSizeF(50, 50), PDFDisplayBox::cropBox);
            QVERIFY2(!page.isNull(), qPrintable(document->lastError().localizedDescription));
            QVERIFY(PDFFixtures::isBlank(page));
        }
    }

    void mergeKeepsThem_data() { addFiles(); }
    void mergeKeepsThem() {
        QFETCH(QString, source);
        QFETCH(QList<int>, kept);
        const auto merged = mergedDocument({QUrl::fromLocalFile(source), QUrl::fromLocalFile(source)});
        QCOMPARE(pageWidths(*merged), kept + kept);
        const QString output = dir_.filePath(QStringLiteral("merged.pdf"));
        QVERIFY(merged->writeToURL(QUrl::fromLocalFile(output)));
        QCOMPARE(::pageWidths(output), kept + kept);
    }

    void splitKeepsThem_data() { addFiles(); }
    void splitKeepsThem() {
        QFETCH(QString, source);
        QFETCH(QList<int>, kept);
        const auto document = PDFDocument::fromPath(source);
        QVERIFY(document);
        QList<QList<int>> singles;
        for (int i = 0; i < document->pageCount(); ++i) singles << QList<int>{i};
        const PageGroupSplitResult result = writePageGroups(*document, singles);
        QCOMPARE(result.written, kept.size());
        QCOMPARE(result.failed, 0);
        QList<int> widths;
        for (const QString& name : documentsInAppFolder()) widths << ::pageWidths(appFolder() + '/' + name);
        std::sort(widths.begin(), widths.end());
        std::sort(kept.begin(), kept.end());
        QCOMPARE(widths, kept);
    }

    // Organize (reversed) and delete pages (the first deleted) work on the pages of one load, as
    // their screens do.
    void organizeAndDeletePagesKeepThem_data() { addFiles(); }
    void organizeAndDeletePagesKeepThem() {
        QFETCH(QString, source);
        QFETCH(QList<int>, kept);
        const QList<PageImage> loaded = loadPageImages(source);
        QCOMPARE(loaded.size(), kept.size());
        const QList<PageImage> organized(loaded.rbegin(), loaded.rend());
        const QList<PageImage> firstDeleted = loaded.mid(1);
        for (const auto& [pages, widths] :
             {std::pair{organized, reversed(kept)}, std::pair{firstDeleted, kept.mid(1)}}) {
            const PagesDocumentWrite written = writePagesDocument(pages, LocalFileManager(), QStringLiteral("out.pdf"));
            QVERIFY2(written.succeeded(), qPrintable(written.errorDescription));
            QCOMPARE(::pageWidths(urlPath(written.destination)), widths);
        }
    }

    void lockKeepsThem_data() { addFiles(); }
    void lockKeepsThem() {
        QFETCH(QString, source);
        QFETCH(QList<int>, kept);
        QVERIFY(LockPDFVC::lockDocument(PDFFile(QFileInfo(source).fileName(), QUrl::fromLocalFile(source)),
                                        QStringLiteral("pw"), LocalFileManager().rootFolderURL()));
        const QStringList locked = documentsInAppFolder();
        QCOMPARE(locked.size(), 1);
        const auto document = PDFDocument::fromPath(appFolder() + '/' + locked.first());
        QVERIFY(document && document->unlockWithPassword(QStringLiteral("pw")));
        QCOMPARE(pageWidths(*document), kept);
    }
};

TAVRICK_TEST_MAIN(UnusualPageTreesTest)
#include "test_unusual_page_trees.moc"
