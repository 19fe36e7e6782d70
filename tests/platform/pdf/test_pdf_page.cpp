/*
 * Checks what a PDFPage reports and draws. It reads the page's boxes and rotation from the page
 * itself or from the page tree, draws a chosen box as a thumbnail or through a painter under each
 * rotation, and lays paint over white paper. It also builds pages from image bytes or a QImage and
 * adds ink annotations. Document cases build a small PDF with boxedPage, rawPDF or textPDF, open
 * it and take page 0; pixels are then checked with sameColour at spots worked out from the page's
 * geometry. Rotation and ink annotations are also written out with dataRepresentation and read
 * back, so they must survive a save.
 */
#include <QImageReader>
#include <QImageWriter>

#include "PDFFixtures.h"
#include "platform/pdf/PDFDocument.h"
#include "support/ImageFixtures.h"
#include "support/TestMain.h"

using namespace PDFFixtures;

namespace {

// A 400 x 600 page whose media box is inherited from the page tree. The area [100 100 300 500]
// is painted black in its left half and grey in its right half; the rest is white.
QByteArray boxedPage(const QByteArray& pageExtras, const QByteArray& treeExtras = {}) {
    // The catalog, page tree, page and content stream refer to each other as objects 2, 3 and 4,
    // in the order they are listed. treeExtras goes into the page tree, so keys placed there
    // (CropBox, Rotate) reach the page only by inheritance. The stream fills x 100..200 with grey
    // level 0 and x 200..300 with level 0.6, both over y 100..500.
    return rawPDF({"<< /Type /Catalog /Pages 2 0 R >>",
                   "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 400 600] " + treeExtras + " >>",
                   "<< /Type /Page /Parent 2 0 R /Contents 4 0 R " + pageExtras + " >>",
                   streamObject("0 g 100 100 100 400 re f 0.6 g 200 100 100 400 re f")});
}

// Returns nullptr when the bytes don't open, so a test's QVERIFY(page) fails instead of
// dereferencing a null document.
std::shared_ptr<PDFPage> onlyPage(const QByteArray& pdf) {
    auto document = PDFDocument::fromData(pdf);
    return document ? document->pageAtIndex(0) : nullptr;
}

const QRgb black = qRgb(0, 0, 0);
// Matches the stream's "0.6 g": 0.6 × 255 = 153 in each channel.
const QRgb grey = qRgb(153, 153, 153);
const QRgb white = qRgb(255, 255, 255);

}  // namespace

// Needed so that std::shared_ptr<PDFPage> can be a QTest data column, as in
// flattensOtherImagesOntoWhite_data.
Q_DECLARE_METATYPE(std::shared_ptr<PDFPage>)

class PDFPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // PDF boxes are [llx lly urx ury], and QRectF takes x, y, width and height, so [50 50 350 550]
    // becomes QRectF(50, 50, 300, 500). Trim and art fall back to the crop box, not to each other:
    // with its own trim box, the second row still expects art to equal the crop box. In the
    // swapped row, [500 700 -100 300] spans x -100..500 and y 300..700. Clipped to the media box
    // 0..400 × 0..600, that gives QRectF(0, 300, 400, 300).
    void readsBoxesWithInheritanceAndFallbacks_data() {
        QTest::addColumn<QByteArray>("pdf");
        QTest::addColumn<QRectF>("crop");
        QTest::addColumn<QRectF>("trim");
        QTest::addColumn<QRectF>("art");
        const QRectF media(0, 0, 400, 600);
        QTest::newRow("media box only") << boxedPage("") << media << media << media;
        QTest::newRow("own crop and trim")
            << boxedPage("/CropBox [50 50 350 550] /TrimBox [100 100 300 500]") << QRectF(50, 50, 300, 500)
            << QRectF(100, 100, 200, 400) << QRectF(50, 50, 300, 500);
        QTest::newRow("inherited crop box") << boxedPage("", "/CropBox [10 20 390 580]") << QRectF(10, 20, 380, 560)
                                            << QRectF(10, 20, 380, 560) << QRectF(10, 20, 380, 560);
        QTest::newRow("crop box beyond the media box, corners swapped")
            << boxedPage("/CropBox [500 700 -100 300]") << QRectF(0, 300, 400, 300) << QRectF(0, 300, 400, 300)
            << QRectF(0, 300, 400, 300);
        QTest::newRow("malformed boxes fall back")
            << boxedPage("/CropBox [1 2] /ArtBox (no)") << media << media << media;
    }
    // No row sets a bleed box, so bleed is expected to fall back to the crop box in every case.
    // The media box is the one the page tree gives in every row.
    void readsBoxesWithInheritanceAndFallbacks() {
        QFETCH(QByteArray, pdf);
        QFETCH(QRectF, crop);
        QFETCH(QRectF, trim);
        QFETCH(QRectF, art);
        auto page = onlyPage(pdf);
        QVERIFY(page);
        QCOMPARE(page->boundsForBox(PDFDisplayBox::mediaBox), QRectF(0, 0, 400, 600));
        QCOMPARE(page->boundsForBox(PDFDisplayBox::cropBox), crop);
        QCOMPARE(page->boundsForBox(PDFDisplayBox::bleedBox), crop);
        QCOMPARE(page->boundsForBox(PDFDisplayBox::trimBox), trim);
        QCOMPARE(page->boundsForBox(PDFDisplayBox::artBox), art);
    }

    // Rotation is read as a right angle in 0..270: -90 becomes 270, and 45, which is not a
    // multiple of 90, reads as 0.
    void readsAndSetsRotation_data() {
        QTest::addColumn<QByteArray>("pdf");
        QTest::addColumn<int>("rotation");
        QTest::newRow("none") << boxedPage("") << 0;
        QTest::newRow("own") << boxedPage("/Rotate 90") << 90;
        QTest::newRow("inherited") << boxedPage("", "/Rotate 180") << 180;
        QTest::newRow("negative") << boxedPage("/Rotate -90") << 270;
        QTest::newRow("not a right angle") << boxedPage("/Rotate 45") << 0;
    }
    // setRotation(-450) normalises to 270, since -450 + 720 = 270. setRotation(100) is not a right
    // angle and leaves 270 as it was. The last check reopens the saved bytes, so the rotation must
    // have been written into the document and not just kept on the page object.
    void readsAndSetsRotation() {
        QFETCH(QByteArray, pdf);
        QFETCH(int, rotation);
        auto document = PDFDocument::fromData(pdf);
        auto page = document->pageAtIndex(0);
        QCOMPARE(page->rotation(), rotation);
        page->setRotation(-450);
        QCOMPARE(page->rotation(), 270);
        page->setRotation(100);
        QCOMPARE(page->rotation(), 270);
        QCOMPARE(PDFDocument::fromData(document->dataRepresentation())->pageAtIndex(0)->rotation(), 270);
    }

    // Thumbnails of the boxed page: where the black and the grey half land.
    void drawsTheBoxAskedForRotated_data() {
        // Every size is the box at half scale, in points, turned by the rotation. For the crop box
        // (400 × 600 → 200 × 300), black x 100..200 lands at 50..100 and grey at 100..150. PDF y
        // 100..500 becomes rows 50..250, giving 75,150 and 125,150. At 180 degrees left and right
        // swap. The trim box covers the painted area alone, 200 × 400 → 100 × 200. A quarter turn
        // clockwise (90) puts the black half on top; 270 puts it at the bottom. A point of -1,-1
        // skips that check.
        QTest::addColumn<QByteArray>("pdf");
        QTest::addColumn<int>("box");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("blackAt");
        QTest::addColumn<QPoint>("greyAt");
        QTest::addColumn<QPoint>("whiteAt");
        const int crop = int(PDFDisplayBox::cropBox);
        const int trim = int(PDFDisplayBox::trimBox);
        const QByteArray trimmed = "/TrimBox [100 100 300 500] ";
        QTest::newRow("crop box") << boxedPage("") << crop << QSize(200, 300) << QPoint(75, 150) << QPoint(125, 150)
                                  << QPoint(20, 20);
        QTest::newRow("crop box, 180") << boxedPage("/Rotate 180") << crop << QSize(200, 300) << QPoint(125, 150)
                                       << QPoint(75, 150) << QPoint(20, 280);
        QTest::newRow("trim box") << boxedPage(trimmed) << trim << QSize(100, 200) << QPoint(25, 100) << QPoint(75, 100)
                                  << QPoint(-1, -1);
        QTest::newRow("trim box, 90") << boxedPage(trimmed + "/Rotate 90") << trim << QSize(200, 100) << QPoint(100, 25)
                                      << QPoint(100, 75) << QPoint(-1, -1);
        QTest::newRow("trim box, 270") << boxedPage(trimmed, "/Rotate 270") << trim << QSize(200, 100)
                                       << QPoint(100, 75) << QPoint(100, 25) << QPoint(-1, -1);
        QTest::newRow("crop box = black half") << boxedPage("/CropBox [100 100 200 500]") << crop << QSize(50, 200)
                                               << QPoint(25, 100) << QPoint(-1, -1) << QPoint(-1, -1);
    }
    // The painter pass scales by 0.5, like the thumbnail sizes, so drawWithBox must put the chosen
    // box's corner at the origin at one unit per point, rotated as the page is. Only the black
    // spot is checked there.
    void drawsTheBoxAskedForRotated() {
        QFETCH(QByteArray, pdf);
        QFETCH(int, box);
        QFETCH(QSize, size);
        QFETCH(QPoint, blackAt);
        QFETCH(QPoint, greyAt);
        QFETCH(QPoint, whiteAt);
        auto page = onlyPage(pdf);
        const QImage image = page->thumbnailOfSize(size, PDFDisplayBox(box));
        QCOMPARE(image.size(), size);
        QVERIFY(sameColour(image.pixel(blackAt), black, 10));
        if (greyAt.x() >= 0) QVERIFY(sameColour(image.pixel(greyAt), grey, 10));
        if (whiteAt.x() >= 0) QVERIFY(sameColour(image.pixel(whiteAt), white, 10));
        // Drawing through a painter puts the same picture at the painter's scale.
        QImage drawn(size, QImage::Format_RGB32);
        drawn.fill(Qt::white);
        QPainter painter(&drawn);
        painter.scale(0.5, 0.5);
        page->drawWithBox(PDFDisplayBox(box), &painter);
        painter.end();
        QVERIFY(sameColour(drawn.pixel(blackAt), black, 10));
    }

    // What a page leaves bare is white paper; translucent paint blends with the paper.
    void drawsOnWhitePaper() {
        // /Half gs sets the fill opacity (ca) to 0.5 for the second square. The page has three
        // 100-point squares: opaque black, half-transparent black and nothing.
        const auto page =
            onlyPage(rawPDF({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 100] /Contents 4 0 R"
                             " /Resources << /ExtGState << /Half << /ca 0.5 >> >> >> >>",
                             streamObject("0 g 0 0 100 100 re f /Half gs 100 0 100 100 re f")}));
        QVERIFY(page);
        // A 300 × 100 image of a 300 × 100 media box draws one pixel per point.
        const QImage drawn = page->renderImage({300, 100});
        // RGB32 has no alpha, so the paper's white has to be part of the pixels themselves.
        QCOMPARE(drawn.format(), QImage::Format_RGB32);
        QVERIFY(sameColour(drawn.pixel(50, 50), black, 10));
        // Half-opaque black over white gives 255 × 0.5 ≈ 128 in each channel.
        QVERIFY(sameColour(drawn.pixel(150, 50), qRgb(128, 128, 128), 10));
        // Compared exactly, with no tolerance: nothing is painted there.
        QCOMPARE(drawn.pixel(250, 50), white);
    }

    // A zero width gives a null image rather than a degenerate one. The trim box is unset, so it
    // falls back to the page's full Letter size, 612 × 792.
    void thumbnailKeepsAspectCentredOnWhite() {
        auto document = PDFDocument::fromData(textPDF({"Thumb"}));
        auto page = document->pageAtIndex(0);
        // Worked fit: 120 / 612 ≈ 0.196, so 792 points become 155 rows, and (240 − 155) / 2 leaves
        // 42 rows of white above the picture.
        QVERIFY(page->thumbnailOfSize({0, 240}, PDFDisplayBox::cropBox).isNull());
        // Letter in 120 x 240: 120 x 155 in the middle, white bands of 42 above and below.
        const QImage portrait = page->thumbnailOfSize({120, 240}, PDFDisplayBox::trimBox);
        QCOMPARE(portrait.size(), QSize(120, 240));
        QVERIFY(isBlank(portrait.copy(0, 0, 120, 42)));
        QVERIFY(isBlank(portrait.copy(0, 198, 120, 42)));
        QVERIFY(!isBlank(portrait.copy(0, 42, 120, 156)));
        // Turned on its side the page is 120 x 93: the text now runs down the right edge.
        page->setRotation(90);
        // Rotated, the page is 792 × 612; 120 / 792 × 612 ≈ 93 rows, centred with 73 white rows
        // above and 74 below.
        const QImage landscape = page->thumbnailOfSize({120, 240}, PDFDisplayBox::trimBox);
        QVERIFY(isBlank(landscape.copy(0, 0, 120, 73)));
        QVERIFY(isBlank(landscape.copy(0, 167, 120, 73)));
        QVERIFY(isBlank(landscape.copy(0, 73, 60, 94)));
        QVERIFY(!isBlank(landscape.copy(60, 73, 60, 94)));
    }

    // Covers all eight EXIF orientation values, including the four (5 to 8) that swap width and
    // height.
    void embedsJPEGAsItIsAndHonoursItsOrientation_data() {
        QTest::addColumn<int>("orientation");
        for (int orientation = 1; orientation <= 8; ++orientation)
            QTest::addRow("EXIF orientation %d", orientation) << orientation;
    }
    // The expected image comes from QImageReader with auto-transform, that is, as the EXIF tag
    // says it should be shown. The page must match it in size (one point per pixel) and in where
    // each quadrant lands. The final check wants the JPEG's bytes unchanged in the saved document,
    // so the turn can't come from re-encoded pixels.
    void embedsJPEGAsItIsAndHonoursItsOrientation() {
        QFETCH(int, orientation);
        const QByteArray jpeg = withExifOrientation(encoded(quadrants(64, 48), "JPG"), orientation);
        QBuffer buffer;
        buffer.setData(jpeg);
        QImageReader reader(&buffer);
        reader.setAutoTransform(true);
        const QImage expected = reader.read();
        QVERIFY(!expected.isNull());

        auto page = PDFPage::fromImageData(jpeg);
        QVERIFY(page);
        // A page made from image data belongs to no document until it is inserted into one.
        QCOMPARE(page->document(), nullptr);
        QCOMPARE(page->boundsForBox(PDFDisplayBox::mediaBox), QRectF(QPointF(0, 0), expected.size()));
        const QImage drawn = page->thumbnailOfSize(expected.size(), PDFDisplayBox::cropBox);
        for (const QPoint at : {QPoint(1, 1), QPoint(3, 1), QPoint(1, 3), QPoint(3, 3)}) {
            // Samples the four quadrant centres; for 64 × 48 these are 16,12, 48,12, 16,36 and
            // 48,36.
            const QPoint pixel(at.x() * expected.width() / 4, at.y() * expected.height() / 4);
            QVERIFY2(sameColour(drawn.pixel(pixel), expected.pixel(pixel)),
                     qPrintable(QString("at %1,%2").arg(pixel.x()).arg(pixel.y())));
        }

        auto document = std::make_shared<PDFDocument>();
        document->insertPage(*page, 0);
        QVERIFY(document->dataRepresentation().contains(jpeg));
    }

    // The check of a JPEG's declared size against its data passes real JPEGs of every kind.
    void embedsProgressiveAndGreyJPEGsAsTheyAre_data() {
        // Three JPEGs that differ from a plain baseline colour file: progressive scans at 640 ×
        // 480, a single-component grey image, and a flat 1200 × 900 white at quality 10. Each must
        // be accepted and kept byte for byte.
        QTest::addColumn<QByteArray>("jpeg");
        QImageWriter progressiveWriter;
        QByteArray progressive;
        QBuffer buffer(&progressive);
        buffer.open(QIODevice::WriteOnly);
        progressiveWriter.setDevice(&buffer);
        progressiveWriter.setFormat("jpeg");
        progressiveWriter.setProgressiveScanWrite(true);
        QVERIFY(progressiveWriter.write(quadrants(640, 480)));
        QTest::newRow("progressive") << progressive;
        QTest::newRow("grey") << encoded(quadrants(333, 77).convertToFormat(QImage::Format_Grayscale8), "JPG", 20);
        QImage flat(1200, 900, QImage::Format_RGB32);
        flat.fill(Qt::white);  // the least data per block a JPEG has
        QTest::newRow("one flat colour") << encoded(flat, "JPG", 10);
    }
    // Contains the exact bytes only if the JPEG was embedded as it came, not decoded and written
    // again.
    void embedsProgressiveAndGreyJPEGsAsTheyAre() {
        QFETCH(QByteArray, jpeg);
        const auto page = PDFPage::fromImageData(jpeg);
        QVERIFY(page);
        auto document = std::make_shared<PDFDocument>();
        document->insertPage(*page, 0);
        QVERIFY(document->dataRepresentation().contains(jpeg));
    }

    // Points are pixels divided by the device pixel ratio: 200 × 100 pixels at ratio 2 give a 100
    // × 50 page.
    void imagePageSizeIsInPointsOfTheImagesPixelRatio_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSizeF>("pageSize");
        QTest::newRow("ratio 1") << 1.0 << QSizeF(200, 100);
        QTest::newRow("ratio 2") << 2.0 << QSizeF(100, 50);
    }
    // The pixel two in from the bottom-right corner must be red, so the image fills the whole page
    // and not just its top-left part. That pixel is 98,48 at ratio 2.
    void imagePageSizeIsInPointsOfTheImagesPixelRatio() {
        QFETCH(qreal, ratio);
        QFETCH(QSizeF, pageSize);
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.setDevicePixelRatio(ratio);
        const auto page = PDFPage::fromImage(image);
        QVERIFY(page);
        QCOMPARE(page->boundsForBox(PDFDisplayBox::mediaBox), QRectF(QPointF(0, 0), pageSize));
        const QImage drawn = page->thumbnailOfSize(pageSize, PDFDisplayBox::mediaBox);
        QVERIFY(sameColour(drawn.pixel(int(pageSize.width()) - 2, int(pageSize.height()) - 2), qRgb(255, 0, 0)));
    }

    // halfClear is transparent on the left and blue on the right; greys is black on the left and
    // mid grey on the right. After flattening, transparency should show as white, and opaque greys
    // should keep their value.
    void flattensOtherImagesOntoWhite_data() {
        QTest::addColumn<std::shared_ptr<PDFPage>>("page");
        QTest::addColumn<QRgb>("left");
        QTest::addColumn<QRgb>("right");
        QImage halfClear(40, 20, QImage::Format_ARGB32);
        halfClear.fill(Qt::transparent);
        QPainter(&halfClear).fillRect(20, 0, 20, 20, Qt::blue);
        QImage greys(40, 20, QImage::Format_Grayscale8);
        greys.fill(0);
        QPainter(&greys).fillRect(20, 0, 20, 20, QColor(128, 128, 128));
        QTest::newRow("PNG data") << PDFPage::fromImageData(encoded(halfClear, "PNG")) << white << qRgb(0, 0, 255);
        QTest::newRow("image") << PDFPage::fromImage(halfClear) << white << qRgb(0, 0, 255);
        QTest::newRow("grey image") << PDFPage::fromImage(greys) << black << qRgb(128, 128, 128);
    }
    // Each test image is 40 × 20 at ratio 1, so the crop box is 40 × 20 points and the rendered
    // image has one pixel per point. The two samples are the centres of the left and right halves.
    void flattensOtherImagesOntoWhite() {
        QFETCH(std::shared_ptr<PDFPage>, page);
        QFETCH(QRgb, left);
        QFETCH(QRgb, right);
        QVERIFY(page);
        QCOMPARE(page->boundsForBox(PDFDisplayBox::cropBox), QRectF(0, 0, 40, 20));
        const QImage drawn = page->renderImage({40, 20});
        QVERIFY(sameColour(drawn.pixel(10, 10), left, 8));
        QVERIFY(sameColour(drawn.pixel(30, 10), right, 8));
    }

    // Empty bytes, text, the first 20 bytes of a real JPEG and a null QImage must all give no
    // page.
    void makesNoPageFromWhatIsNoImage() {
        const QByteArray jpeg = encoded(quadrants(16, 16), "JPG");
        QVERIFY(!PDFPage::fromImageData({}));
        QVERIFY(!PDFPage::fromImageData("not an image"));
        QVERIFY(!PDFPage::fromImageData(jpeg.left(20)));
        // A header that claims 65535 x 65535 pixels over a few bytes of data.
        QVERIFY(!PDFPage::fromImageData(ImageFixtures::hugeDeclaredJPEG()));
        QVERIFY(!PDFPage::fromImage(QImage()));
    }

    // An empty stroke list is refused, and so is a list whose only stroke is empty. A stroke of a
    // single point, like 100,400 here, is still accepted and drawn.
    void addsInkAnnotationsWithAppearance() {
        auto document = PDFDocument::fromData(textPDF({"Ink"}));
        auto page = document->pageAtIndex(0);
        QVERIFY(!page->addInkAnnotation({}, Qt::red, 8));
        QVERIFY(!page->addInkAnnotation({QPolygonF()}, Qt::red, 8));
        QVERIFY(page->addInkAnnotation({QPolygonF({{300, 100}, {500, 300}}), QPolygonF({{100, 400}})}, Qt::red, 12));
        // Both strokes go into one annotation, so a single "Ink" subtype is listed.
        QCOMPARE(page->annotationSubtypes(), QStringList{"Ink"});
        // Drawn at one pixel per point: the stroke's middle (400, 200) is at row 792 - 200.
        const QImage drawn = page->renderImage({612, 792});
        QVERIFY(sameColour(drawn.pixel(400, 592), qRgb(255, 0, 0), 40));
        // The single-point stroke leaves a round dot at row 792 − 400 = 392, as the 12-point width
        // allows.
        QVERIFY(sameColour(drawn.pixel(100, 392), qRgb(255, 0, 0), 40));
        auto reopened = PDFDocument::fromData(document->dataRepresentation());
        QCOMPARE(reopened->pageAtIndex(0)->annotationSubtypes(), QStringList{"Ink"});
    }
};

TAVRICK_TEST_MAIN(PDFPageTest)
#include "test_pdf_page.moc"
