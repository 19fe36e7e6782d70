/*
 * Checks the PDF manager's two edits on a document shown in a view: appending a picture as a new
 * last page and deleting a page. Each test builds a fixture document of numbered pages and shows
 * it in a CustomPDFView. It then calls the manager and compares the outcome, the saved file, the
 * view's document and current page, and the thumbnail. Missing inputs must give unchanged with the
 * file untouched. A write under a file size limit must give writeFailed while the view keeps the
 * old pages.
 */
#include <QFileInfo>

#include "documents/PreviewFixtures.h"
#include "pagetools/PDFManager.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdfview/CustomPDFView.h"
#include "platform/ui/UIView.h"
#include "support/FileSizeLimit.h"
#include "support/TestMain.h"

using PreviewFixtures::texts;

namespace {

// A fixture document on disk together with a view showing it, so each test passes the same URL and
// document to the manager.
struct ShownDocument {
    QUrl url;
    CustomPDFView view;
    ShownDocument(const QString& name, int pages) : url(PreviewFixtures::document(name, pages)) {
        view.resize(390, 600);
        view.setDocument(PDFDocument::fromURL(url));
    }
    // Index of the page the view shows, or -1 when it shows none.
    int shownIndex() const {
        const auto page = view.currentPage();
        return page ? view.document()->indexForPage(*page) : -1;
    }
};

}  // namespace

class TestPDFManager : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { View::setAnimationsEnabled(false); }

    void appendsThePictureAsTheLastPage() {
        ShownDocument shown("append", 3);
        LocalFileManager().listFiles(LocalFileManager().rootFolderURL(), SortyFileType::name);  // thumbnails made
        const QDateTime before = QFileInfo(urlPath(LocalFileManager().thumbnailURL(shown.url))).lastModified();
        QTest::qWait(1100);  // a second later, so a rewritten thumbnail shows a new time

        const auto outcome =
            PDFManager::appendImagePage(UIImage(PDFFixtures::quadrants(200, 120)), &shown.view, shown.url);
        QCOMPARE(outcome, PDFManager::Outcome::edited);
        // The view moves to the new page, index 3 of 4.
        QCOMPARE(shown.shownIndex(), 3);
        const auto saved = PDFDocument::fromURL(shown.url);
        QCOMPARE(saved->pageCount(), 4);
        QCOMPARE(saved->pageAtIndex(3)->boundsForBox(PDFDisplayBox::mediaBox).size(), QSizeF(200, 120));
        // The edit rewrites the thumbnail.
        QVERIFY(QFileInfo(urlPath(LocalFileManager().thumbnailURL(shown.url))).lastModified() > before);
    }

    void appendingNeedsAPictureAFileAndADocument() {
        ShownDocument shown("append-nothing", 2);
        // The bytes are kept to prove the refused calls never wrote.
        const QByteArray original = Fixtures::readBytes(urlPath(shown.url));
        // An empty picture, no URL and then a view without a document each give unchanged.
        QCOMPARE(PDFManager::appendImagePage(UIImage(), &shown.view, shown.url), PDFManager::Outcome::unchanged);
        QCOMPARE(PDFManager::appendImagePage(UIImage(PDFFixtures::quadrants(4, 4)), &shown.view, std::nullopt),
                 PDFManager::Outcome::unchanged);
        shown.view.setDocument(nullptr);
        QCOMPARE(PDFManager::appendImagePage(UIImage(PDFFixtures::quadrants(4, 4)), &shown.view, shown.url),
                 PDFManager::Outcome::unchanged);
        QCOMPARE(Fixtures::readBytes(urlPath(shown.url)), original);
        // No thumbnail is made either, since nothing was edited.
        QVERIFY(!PreviewFixtures::hasThumbnail(shown.url));
    }

    // The view is given the document again (first page), then takes the first possible move of
    // next, previous, last, forward, back, first.
    void removesAPageAndMovesToANeighbour_data() {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("shown");
        // With two pages left, the first page's first possible move, next, lands on index 1; with
        // one page left no move applies, and index 0 stays.
        QTest::addRow("first of three") << 3 << 0 << QStringList{"Page 2", "Page 3"} << 1;
        QTest::addRow("middle of three") << 3 << 1 << QStringList{"Page 1", "Page 3"} << 1;
        QTest::addRow("last of three") << 3 << 2 << QStringList{"Page 1", "Page 2"} << 1;
        QTest::addRow("first of two") << 2 << 0 << QStringList{"Page 2"} << 0;
    }
    void removesAPageAndMovesToANeighbour() {
        QFETCH(int, pages);
        QFETCH(int, removed);
        QFETCH(QStringList, left);
        QFETCH(int, shown);
        ShownDocument doc("remove", pages);
        const auto outcome = PDFManager::deletePage(removed, doc.view.document(), doc.url, &doc.view);
        QCOMPARE(outcome, PDFManager::Outcome::edited);
        QCOMPARE(texts(doc.url), left);
        QCOMPARE(doc.view.document()->pageCount(), left.size());
        QCOMPARE(doc.shownIndex(), shown);
        QVERIFY(PreviewFixtures::hasThumbnail(doc.url));
        // Holds when the view has no back history, can step to a previous page, or shows the first
        // page.
        QVERIFY(!doc.view.canGoBack() || doc.view.canGoToPreviousPage() || shown == 0);
    }

    void anIndexThatNamesNoPageChangesNothing_data() {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("index");
        QTest::addRow("past the end") << 3 << 3;
        QTest::addRow("negative") << 3 << -1;
        // With no pages, index 1, the preview's fallback, still names no page.
        QTest::addRow("no pages, the preview's fallback") << 0 << 1;
    }
    void anIndexThatNamesNoPageChangesNothing() {
        QFETCH(int, pages);
        QFETCH(int, index);
        ShownDocument doc("no-such-page", pages);
        const QByteArray original = Fixtures::readBytes(urlPath(doc.url));
        QCOMPARE(PDFManager::deletePage(index, doc.view.document(), doc.url, &doc.view),
                 PDFManager::Outcome::unchanged);
        QCOMPARE(Fixtures::readBytes(urlPath(doc.url)), original);
        QCOMPARE(doc.view.document()->pageCount(), pages);
        // A missing document, URL or view is refused the same way.
        QCOMPARE(PDFManager::deletePage(0, nullptr, doc.url, &doc.view), PDFManager::Outcome::unchanged);
        QCOMPARE(PDFManager::deletePage(0, doc.view.document(), std::nullopt, &doc.view),
                 PDFManager::Outcome::unchanged);
        QCOMPARE(PDFManager::deletePage(0, doc.view.document(), doc.url, nullptr), PDFManager::Outcome::unchanged);
    }

    void aFailedWriteShowsTheFileAsItIs() {
        ShownDocument doc("Unwritable", 3);
        QVERIFY(doc.view.document());
        // While this limit object lives, the writes below are expected to fail.
        const TestSupport::FileSizeLimit fullDisk;
        // The view is moved to the last page, the one about to be deleted.
        doc.view.goToLastPage();
        QCOMPARE(PDFManager::deletePage(2, doc.view.document(), doc.url, &doc.view), PDFManager::Outcome::writeFailed);
        // The file on disk and the shown document both keep all three pages.
        QCOMPARE(texts(doc.url).size(), 3);
        QCOMPARE(doc.view.document()->pageCount(), 3);
        QCOMPARE(PDFManager::appendImagePage(UIImage(PDFFixtures::quadrants(4, 4)), &doc.view, doc.url),
                 PDFManager::Outcome::writeFailed);
        QCOMPARE(doc.view.document()->pageCount(), 3);
        // A failed edit makes no thumbnail.
        QVERIFY(!PreviewFixtures::hasThumbnail(doc.url));
    }
};

TAVRICK_TEST_MAIN(TestPDFManager)

#include "test_pdf_manager.moc"
