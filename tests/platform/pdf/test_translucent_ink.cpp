/*
 * Checks that the alpha of an ink annotation's colour survives saving and reopening. Each data row
 * draws a 20-point yellow stroke across an all-black page, with the row's alpha. The document is
 * written out and read back, and the page is rendered. The pixel under the stroke then shows
 * whether the black page came through.
 */
#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFFixtures.h"
#include "support/TestMain.h"

// Ink drawn with a translucent colour lets the page show through; opaque ink covers it.
class TestTranslucentInk : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void highlighterInkShowsThePageThrough_data() {
        QTest::addColumn<int>("alpha");
        QTest::addColumn<bool>("showsThrough");
        QTest::addRow("opaque") << 255 << false;
        QTest::addRow("translucent") << 100 << true;
    }
    void highlighterInkShowsThePageThrough() {
        QFETCH(int, alpha);
        QFETCH(bool, showsThrough);
        // A black page, so that what shows through is dark.
        const QByteArray black =
            PDFFixtures::rawPDF({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                 "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R >>",
                                 PDFFixtures::streamObject("0 0 0 rg 0 0 100 100 re f")});
        auto document = PDFDocument::fromData(black);
        QVERIFY(document);
        QVERIFY(document->pageAtIndex(0)->addInkAnnotation({QPolygonF({QPointF(10, 50), QPointF(90, 50)})},
                                                           QColor(255, 255, 0, alpha), 20));
        // The check reads the reopened copy, so the alpha must be carried in the saved bytes and
        // not only held by the live document.
        const auto saved = PDFDocument::fromData(document->dataRepresentation());
        const QImage image = saved->pageAtIndex(0)->renderImage(QSize(100, 100));
        // Point (50, 50) lies in the middle of the stroke, which runs along y = 50 from x = 10 to
        // x = 90.
        const QRgb ink = image.pixel(50, 50);
        // The black page alone gives red 0, so any red above 60 must come from the yellow ink.
        QVERIFY(qRed(ink) > 60);  // yellow ink is there
        // Yellow over black keeps red near 255 when opaque; at alpha 100 red is about 255 × 100 /
        // 255 ≈ 100, which is under 200.
        QCOMPARE(qRed(ink) < 200, showsThrough);
    }
};

TAVRICK_TEST_MAIN(TestTranslucentInk)

#include "test_translucent_ink.moc"
