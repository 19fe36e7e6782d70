/*
 * Checks a writer that turns pictures, taken from files or from memory, into a PDF with one page
 * per picture and stores it through a LocalFileManager. Each test fills an ImagePagesPDFWriter
 * with appendImageFile or appendImage, calls write with a store, and then checks the returned
 * Outcome, writtenURL and the files left in the store's folder. Written documents are read back
 * with PDFDocument and ImageFixtures::pageImageStreams to compare page sizes, rendered colours and
 * the embedded image bytes. init empties the default store's folder before every test, so each
 * folder listing counts only what that test wrote.
 */
#include <unistd.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "conversions/ImagePagesPDFJob.h"
#include "conversions/ImagePagesPDFWriter.h"
#include "documents/LocalFileManager.h"
#include "platform/foundation/URL.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFFixtures.h"
#include "support/FileSizeLimit.h"
#include "support/ImageFixtures.h"
#include "support/TestMain.h"

namespace {

// A store whose folder lies inside a plain file, so nothing can be written there whoever runs
// the test (root included).
class UnwritableStore : public LocalFileManager {
public:
    // The blocker is created as an empty regular file, and rootFolderURL then points beneath it;
    // aFailedWriteSaysWhy expects the failure this causes to be reported as "Not a directory".
    UnwritableStore() {
        QFile blocker(dir_.filePath("blocker"));
        blocker.open(QIODevice::WriteOnly);
    }
    // The folder URL lies under blocker, which is a file, so no path under it can be created.
    QUrl rootFolderURL() const override { return QUrl::fromLocalFile(dir_.filePath("blocker/Tavrick/")); }

private:
    // Members are built before the constructor body runs, so dir_ already exists when the blocker
    // is made inside it, and the whole folder goes away with the store.
    QTemporaryDir dir_;
};

// A store over a folder of its own that the test may make read-only.
class FolderStore : public LocalFileManager {
public:
    // The root URL carries a trailing slash to mark it as a folder; path() returns the same folder
    // without the slash, for listing it and changing its permissions.
    QUrl rootFolderURL() const override { return QUrl::fromLocalFile(dir_.path() + QLatin1Char('/')); }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

// Renders a page at one pixel per point of its media box. When the page is turned a quarter or
// three quarters, width and height swap so the image has the upright shape: a 40 x 30 box at 90
// degrees gives 90 % 180 = 90, so the page renders 30 x 40. If the document cannot be opened, a
// null image is returned.
QImage renderedPage(const QUrl& url, int index) {
    const auto document = PDFDocument::fromURL(url);
    if (!document) return {};
    const auto page = document->pageAtIndex(index);
    const QRectF box = page->boundsForBox(PDFDisplayBox::mediaBox);
    const bool turned = page->rotation() % 180 != 0;
    return page->renderImage(turned ? box.size().transposed().toSize() : box.size().toSize());
}

// The returned path can be passed straight to appendImageFile; because WriteOnly truncates, a
// second call with the same name replaces the earlier bytes.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

}  // namespace

class TestImagePagesPDF : public QObject {
    Q_OBJECT

    QTemporaryDir pictures_;

private Q_SLOTS:
    // A default LocalFileManager gives the root folder that the tests' own default stores write
    // into, so clearing it keeps the empty and count checks free of documents from earlier tests.
    void init() {
        LocalFileManager store;
        QDir(urlPath(store.rootFolderURL())).removeRecursively();
    }

    // Three sources make three pages in the order they were added: a JPEG file with an EXIF
    // orientation, a fully transparent PNG file, and an in-memory image with a device pixel ratio.
    void onePagePerPictureInOrder() {
        const QByteArray jpeg = PDFFixtures::encoded(PDFFixtures::quadrants(40, 30), "JPEG");
        // Turned a quarter clockwise by its EXIF orientation: upright it is 30 x 40, blue at top left.
        const QByteArray turned = PDFFixtures::withExifOrientation(jpeg, 6);
        QImage clear(20, 10, QImage::Format_ARGB32);
        clear.fill(Qt::transparent);
        // A scan at 144 dpi: its pixels are half a point each.
        QImage scan = PDFFixtures::quadrants(50, 50);
        // 144 / 72 = 2, so the 50 x 50 pixel scan should become a 25 x 25 point page, which is
        // what the last check expects.
        scan.setDevicePixelRatio(144.0 / 72.0);

        ImagePagesPDFWriter writer;
        QVERIFY(writer.appendImageFile(writeFile(pictures_, "turned.jpg", turned)));
        QVERIFY(writer.appendImageFile(writeFile(pictures_, "clear.png", PDFFixtures::encoded(clear, "PNG"))));
        writer.appendImage(scan);
        LocalFileManager store;
        QCOMPARE(writer.write(store), ImagePagesPDFWriter::Outcome::written);

        const QUrl url = writer.writtenURL();
        QVERIFY(lastPathComponent(url).startsWith(QStringLiteral("PDF ")));
        // The JPEG is inside as it was, byte for byte, not encoded again.
        const QList<QByteArray> streams = ImageFixtures::pageImageStreams(urlPath(url));
        // Each page carries exactly one image stream, so the stream list and the page list line up
        // by index.
        QCOMPARE(streams.size(), 3);
        QCOMPARE(streams[0], turned);
        const auto document = PDFDocument::fromURL(url);
        QCOMPARE(document->pageCount(), 3);

        const QImage first = renderedPage(url, 0);
        // The page comes out upright at 30 x 40, with blue on the left (x = 5) and red on the
        // right (x = 25) of its top row.
        QCOMPARE(first.size(), QSize(30, 40));
        QVERIFY(PDFFixtures::sameColour(first.pixel(5, 5), qRgb(0, 0, 255)));
        QVERIFY(PDFFixtures::sameColour(first.pixel(25, 5), qRgb(255, 0, 0)));
        const QImage second = renderedPage(url, 1);
        QCOMPARE(second.size(), QSize(20, 10));
        // The transparent picture is checked at its centre and must render as white.
        QVERIFY(PDFFixtures::sameColour(second.pixel(10, 5), qRgb(255, 255, 255), 8));
        QCOMPARE(document->pageAtIndex(2)->boundsForBox(PDFDisplayBox::mediaBox).size(), QSizeF(25, 25));
    }

    // Camera JPEGs carry large metadata segments before the picture: a header longer than the
    // first read is read on, and the file still goes in as it is.
    void aJPEGWithALongHeaderIsEmbeddedAsItIs() {
        const QByteArray plain = PDFFixtures::encoded(PDFFixtures::quadrants(64, 48), "JPEG");
        QByteArray metadata;
        // Each of the three segments is 4 header bytes plus 0xFFF0 - 2 = 65518 filler bytes, so 3
        // x 65522 = 196566 bytes come before the picture data.
        for (int i = 0; i < 3; ++i)
            metadata += QByteArray("\xFF\xE2\xFF\xF0", 4) + QByteArray(0xFFF0 - 2, char('a' + i));
        // The segments go right after the first two bytes of the encoded JPEG, ahead of everything
        // else in the original file.
        const QByteArray jpeg = plain.left(2) + metadata + plain.mid(2);
        ImagePagesPDFWriter writer;
        QVERIFY(writer.appendImageFile(writeFile(pictures_, "long-header.jpg", jpeg)));
        QCOMPARE(writer.write(LocalFileManager()), ImagePagesPDFWriter::Outcome::written);
        // The only page stream has to equal the spliced file exactly, including the metadata.
        QCOMPARE(ImageFixtures::pageImageStreams(urlPath(writer.writtenURL())), QList<QByteArray>{jpeg});
    }

    // A photo of a 48-megapixel camera decodes past Qt's default limit of 128 MB.
    void aPhotoOfManyMegapixelsBecomesAPage() {
        // At 4 bytes per RGB32 pixel, 8064 x 6048 x 4 = 195084288 bytes, about 186 MB, which is
        // above 128 MB (134217728 bytes).
        QImage photo(8064, 6048, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        ImagePagesPDFWriter writer;
        QVERIFY(writer.appendImageFile(writeFile(pictures_, "large.png", PDFFixtures::encoded(photo, "PNG"))));
        QCOMPARE(writer.write(LocalFileManager()), ImagePagesPDFWriter::Outcome::written);
        // The page is as many points as the photo has pixels, so the full image must have been
        // decoded and placed.
        QCOMPARE(
            PDFDocument::fromURL(writer.writtenURL())->pageAtIndex(0)->boundsForBox(PDFDisplayBox::mediaBox).size(),
            QSizeF(8064, 6048));
    }

    // Two separate writers store into the same folder one after the other; both must succeed, end
    // up at different URLs, and leave two files.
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

    // A file that holds no picture is left out, as a photo that delivers none; a run of only
    // such files writes nothing and is no success.
    void unreadablePicturesAreLeftOut_data() {
        // Rows: junk bytes between two PNGs give 2 pages, a fake JPEG before a PNG gives 1, only
        // fakes give 0, and a JPEG cut to its first 200 bytes gives 0.
        QTest::addColumn<QList<QByteArray>>("files");
        QTest::addColumn<int>("pages");
        const QByteArray png = PDFFixtures::encoded(PDFFixtures::quadrants(8, 8), "PNG");
        const QByteArray fake = ImageFixtures::hugeDeclaredJPEG();
        QTest::newRow("junk among pictures") << QList<QByteArray>{png, "junk", png} << 2;
        QTest::newRow("a JPEG header claiming 65535 x 65535") << QList<QByteArray>{fake, png} << 1;
        QTest::newRow("only fakes") << QList<QByteArray>{fake, fake} << 0;
        QTest::newRow("a JPEG without its scan")
            << QList<QByteArray>{PDFFixtures::encoded(PDFFixtures::quadrants(8, 8), "JPEG").left(200)} << 0;
    }
    void unreadablePicturesAreLeftOut() {
        QFETCH(QList<QByteArray>, files);
        QFETCH(int, pages);
        // Pins the fixture's length, so a changed fixture fails here and not as a puzzling page
        // count.
        QCOMPARE(ImageFixtures::hugeDeclaredJPEG().size(), 41);
        ImagePagesPDFWriter writer;
        int taken = 0;
        // appendImageFile returns true only for a file it accepts; counting these and comparing
        // the total with pages shows that files are refused when they are added, not later.
        for (int i = 0; i < files.size(); ++i)
            taken +=
                writer.appendImageFile(writeFile(pictures_, QStringLiteral("picture%1.jpg").arg(i), files[i])) ? 1 : 0;
        // A path with no file behind it is refused as well and adds nothing, so taken still
        // matches pages.
        QVERIFY(!writer.appendImageFile(pictures_.filePath("missing.jpg")));
        QCOMPARE(taken, pages);
        LocalFileManager store;
        const ImagePagesPDFWriter::Outcome outcome = writer.write(store);
        // With no pages the outcome is noImages and the store's folder stays empty; otherwise the
        // document must have exactly pages pages.
        if (pages == 0) {
            QCOMPARE(outcome, ImagePagesPDFWriter::Outcome::noImages);
            QVERIFY(QDir(urlPath(store.rootFolderURL())).entryList(QDir::Files).isEmpty());
        } else {
            QCOMPARE(outcome, ImagePagesPDFWriter::Outcome::written);
            QCOMPARE(PDFDocument::fromURL(writer.writtenURL())->pageCount(), pages);
        }
    }

    // One null image among valid ones fails the whole write with pageNotMade, so no partial
    // document is stored and writtenURL stays empty.
    void aPictureThatYieldsNoPageWritesNothing() {
        ImagePagesPDFWriter writer;
        writer.appendImage(PDFFixtures::quadrants(8, 8));
        writer.appendImage(QImage());
        LocalFileManager store;
        QCOMPARE(writer.write(store), ImagePagesPDFWriter::Outcome::pageNotMade);
        QVERIFY(writer.writtenURL().isEmpty());
        QVERIFY(QDir(urlPath(store.rootFolderURL())).entryList(QDir::Files).isEmpty());
    }

    // A JPEG is read from its file when the document is written, not when it is added: a file
    // that is gone or other bytes by then fails the write instead of going in under the old
    // picture's size.
    void aJPEGIsReadFromItsFileWhenWritten_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("removed") << "removed";
        QTest::newRow("replaced by another picture") << "replaced";
    }
    void aJPEGIsReadFromItsFileWhenWritten() {
        QFETCH(QString, change);
        const QString path =
            writeFile(pictures_, "changing.jpg", PDFFixtures::encoded(PDFFixtures::quadrants(64, 48), "JPEG"));
        ImagePagesPDFWriter writer;
        QVERIFY(writer.appendImageFile(path));
        // In the "replaced" row, the old file goes and a 480 x 640 picture takes its path in place
        // of the 64 x 48 one that was added.
        if (change == "removed") {
            QVERIFY(QFile::remove(path));
        } else {
            QFile::remove(path);
            writeFile(pictures_, "changing.jpg", PDFFixtures::encoded(PDFFixtures::quadrants(480, 640), "JPEG"));
        }
        LocalFileManager store;
        // Both rows fail the write, leave writtenURL empty and store nothing.
        QCOMPARE(writer.write(store), ImagePagesPDFWriter::Outcome::writeFailed);
        QVERIFY(writer.writtenURL().isEmpty());
        QVERIFY(QDir(urlPath(store.rootFolderURL())).entryList(QDir::Files).isEmpty());
    }

    // The system's reason reaches the console sentence and the user's message.
    void aFailedWriteSaysWhy_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder is a file") << "blocked"
                                          << "Not a directory";
        QTest::newRow("file size limit reached while writing") << "limit"
                                                               << "File too large";
        QTest::newRow("read-only folder") << "read-only"
                                          << "Permission denied";
    }
    void aFailedWriteSaysWhy() {
        QFETCH(QString, situation);
        QFETCH(QString, reason);
        // The superuser can write into folders without write permission, so the read-only row
        // could not fail when run as root.
        if (situation == "read-only" && geteuid() == 0) QSKIP("root writes into read-only folders");
        ImagePagesPDFWriter writer;
        // Far more than the size limit below, so the write fails part of the way.
        QImage noise(256, 256, QImage::Format_RGB32);
        // Each pixel gets a different mix of x and y, so the JPEG does not compress down to
        // something small.
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, qRgb((x * 7 + y * 13) % 256, (x * y) % 256, (x ^ y) % 256));
        QVERIFY(writer.appendImageFile(writeFile(pictures_, "noise.jpg", PDFFixtures::encoded(noise, "JPEG"))));

        ImagePagesPDFWriter::Outcome outcome;
        if (situation == "blocked") {
            // The temporary UnwritableStore lives until the end of the full expression, so it
            // lasts for the whole write call.
            outcome = writer.write(UnwritableStore());
        } else if (situation == "limit") {
            FolderStore store;
            {
                const TestSupport::FileSizeLimit limit(4096);
                outcome = writer.write(store);
            }
            // Hidden files are listed too, so a partly written file that starts with a dot would
            // also fail the check.
            QVERIFY(QDir(store.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        } else {
            FolderStore store;
            // The folder is left with owner read and execute only, which is enough to enter it but
            // not to create files in it.
            QFile::setPermissions(store.path(), QFile::ReadOwner | QFile::ExeOwner);
            outcome = writer.write(store);
            // Write permission comes back so that the QTemporaryDir can delete the folder when the
            // store goes away.
            QFile::setPermissions(store.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        QCOMPARE(outcome, ImagePagesPDFWriter::Outcome::writeFailed);
        QVERIFY(writer.writtenURL().isEmpty());
        // The description must contain the fixed phrase followed by the system's reason; on
        // failure, the actual text is printed.
        QVERIFY2(writer.errorDescription().contains(QStringLiteral("couldn\u2019t be saved: ") + reason),
                 qPrintable(writer.errorDescription()));
        // The user-facing text is a fixed first line followed by the writer's description,
        // unchanged.
        const QString told = imagePagesFailureText({outcome, writer.errorDescription()});
        QCOMPARE(told, QStringLiteral("The PDF could not be saved.\n") + writer.errorDescription());
    }
};

TAVRICK_TEST_MAIN(TestImagePagesPDF)
#include "test_image_pages_pdf.moc"
