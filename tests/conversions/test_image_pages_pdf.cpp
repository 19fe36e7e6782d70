#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "conversions/ImagePagesPDFWriter.h"
#include "documents/LocalFileManager.h"
#include "platform/foundation/URL.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFFixtures.h"
#include "support/TestMain.h"

namespace {

// A store whose folder lies inside a plain file, so nothing can be written there (tests run as
// root, where permissions refuse nothing).
class UnwritableStore : public LocalFileManager {
public:
    UnwritableStore() {
        QFile blocker(dir_.filePath("blocker"));
        blocker.open(QIODevice::WriteOnly);
    }
    QUrl rootFolderURL() const override { return QUrl::fromLocalFile(dir_.filePath("blocker/Tavrick/")); }

private:
    QTemporaryDir dir_;
};

QImage renderedPage(const QUrl& url, int index) {
    const auto document = PDFDocument::fromURL(url);
    if (!document) return {};
    const auto page = document->pageAtIndex(index);
    const QRectF box = page->boundsForBox(PDFDisplayBox::mediaBox);
    const bool turned = page->rotation() % 180 != 0;
    return page->renderImage(turned ? box.size().transposed().toSize() : box.size().toSize());
}

}  // namespace

class TestImagePagesPDF : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        LocalFileManager store;
        QDir(urlPath(store.rootFolderURL())).removeRecursively();
    }

    void onePagePerPictureInOrder() {
        const QByteArray jpeg = PDFFixtures::encoded(PDFFixtures::quadrants(40, 30), "JPEG");
        // Turned a quarter clockwise by its EXIF orientation: upright it is 30 x 40, blue at top left.
        const QByteArray turned = PDFFixtures::withExifOrientation(jpeg, 6);
        QImage clear(20, 10, QImage::Format_ARGB32);
        clear.fill(Qt::transparent);

        ImagePagesPDFWriter writer;
        writer.appendImageData(turned);
        writer.appendImageData(PDFFixtures::encoded(clear, "PNG"));
        writer.appendImage(PDFFixtures::quadrants(50, 50));
        LocalFileManager store;
        QCOMPARE(writer.write(store), ImagePagesPDFWriter::Outcome::written);

        const QUrl url = writer.writtenURL();
        QVERIFY(lastPathComponent(url).startsWith(QStringLiteral("PDF ")));
        QFile file(urlPath(url));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The JPEG is inside as it was, not encoded again.
        QVERIFY(file.readAll().contains(turned.mid(2 + 36)));
        const auto document = PDFDocument::fromURL(url);
        QCOMPARE(document->pageCount(), 3);

        const QImage first = renderedPage(url, 0);
        QCOMPARE(first.size(), QSize(30, 40));
        QVERIFY(PDFFixtures::sameColour(first.pixel(5, 5), qRgb(0, 0, 255)));
        QVERIFY(PDFFixtures::sameColour(first.pixel(25, 5), qRgb(255, 0, 0)));
        const QImage second = renderedPage(url, 1);
        QCOMPARE(second.size(), QSize(20, 10));
        QVERIFY(PDFFixtures::sameColour(second.pixel(10, 5), qRgb(255, 255, 255), 8));
        QCOMPARE(renderedPage(url, 2).size(), QSize(50, 50));
    }

    // A photo of a 48-megapixel camera decodes past Qt's default limit of 128 MB.
    void aPhotoOfManyMegapixelsBecomesAPage() {
        QImage photo(8064, 6048, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && photo.save(&buffer, "PNG"));
        ImagePagesPDFWriter writer;
        writer.appendImageData(png);
        QCOMPARE(writer.write(LocalFileManager()), ImagePagesPDFWriter::Outcome::written);
        QCOMPARE(PDFDocument::fromURL(writer.writtenURL())->pageAtIndex(0)->boundsForBox(PDFDisplayBox::mediaBox).size(),
                 QSizeF(8064, 6048));
    }

    void aTakenNameIsNotReplaced() {
        LocalFileManager store;
        ImagePagesPDFWriter first;
        first.appendImage(PDFFixtures::quadrants(10, 10));
        ImagePagesPDFWriter second;
        second.appendImage(PDFFixtures::quadrants(20, 20));
        QCOMPARE(first.write(store), ImagePagesPDFWriter::Outcome::written);
        QCOMPARE(second.write(store), ImagePagesPDFWriter::Outcome::written);
        if (first.writtenURL() == second.writtenURL()) QFAIL("the second document replaced the first");
        QCOMPARE(QDir(urlPath(store.rootFolderURL())).entryList(QDir::Files).size(), 2);
    }

    void nothingIsWrittenWhenAPictureFails_data() {
        QTest::addColumn<QList<QByteArray>>("pictures");
        QTest::addColumn<ImagePagesPDFWriter::Outcome>("outcome");
        QTest::newRow("no pictures") << QList<QByteArray>{} << ImagePagesPDFWriter::Outcome::noImages;
        QTest::newRow("one is no picture")
            << QList<QByteArray>{PDFFixtures::encoded(PDFFixtures::quadrants(8, 8), "PNG"), QByteArray("junk")}
            << ImagePagesPDFWriter::Outcome::pageNotMade;
    }

    void nothingIsWrittenWhenAPictureFails() {
        QFETCH(QList<QByteArray>, pictures);
        QFETCH(ImagePagesPDFWriter::Outcome, outcome);
        ImagePagesPDFWriter writer;
        for (const QByteArray& picture : pictures) writer.appendImageData(picture);
        LocalFileManager store;
        QCOMPARE(writer.write(store), outcome);
        QVERIFY(writer.writtenURL().isEmpty());
        QVERIFY(QDir(urlPath(store.rootFolderURL())).entryList(QDir::Files).isEmpty());
    }

    void aFailedWriteSaysWhy() {
        ImagePagesPDFWriter writer;
        writer.appendImage(PDFFixtures::quadrants(8, 8));
        UnwritableStore store;
        QCOMPARE(writer.write(store), ImagePagesPDFWriter::Outcome::writeFailed);
        QVERIFY(writer.errorDescription().contains(QStringLiteral("couldn\u2019t be saved")));
        QVERIFY(writer.writtenURL().isEmpty());
    }
};

TAVRICK_TEST_MAIN(TestImagePagesPDF)
#include "test_image_pages_pdf.moc"
