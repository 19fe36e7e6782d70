/*
 * Round-trips the helper's answer for a first page. The answer is a text header, then a newline,
 * then raw pixels. decodeDrawingHeader checks the header against the size the app asked for and
 * gives an empty result on refusal. decodeThumbnail then turns the pixel bytes into an image,
 * using the header it is given.
 */
#include <QImage>

#include "platform/pdf/PDFProbeProtocol.h"
#include "support/TestMain.h"

using FirstPage = PDFFileSummary::FirstPage;

// The first page comes from the helper as raw pixels: the app takes them only at the size it
// asked for and in exactly that many bytes.
class PDFProbeProtocolTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each pixel gets its own colour, so a swapped row or column would make the decoded image
    // differ from the one drawn.
    void aThumbnailComesThroughAsDrawn() {
        QImage drawn(3, 2, QImage::Format_RGB32);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) drawn.setPixel(x, y, qRgb(40 * x, 90 * y, 7));
        const QByteArray answer = PDFProbeProtocol::encodeDrawing(FirstPage::drawn, drawn);
        const qsizetype lineEnd = answer.indexOf('\n');
        const auto header = PDFProbeProtocol::decodeDrawingHeader(answer.left(lineEnd), QSize(3, 2));
        QVERIFY(header);
        QCOMPARE(header->firstPage, FirstPage::drawn);
        QCOMPARE(PDFProbeProtocol::decodeThumbnail(*header, answer.mid(lineEnd + 1)), drawn);
    }

    // "undrawable 0 0" is accepted even though 120 × 240 was asked: a zero size goes with an
    // outcome that has no picture. 4294967416 is 2^32 + 120, so a reader that cut it to 32 bits
    // would see 120 and accept it. An unknown outcome word is refused.
    void otherSizesAreRefused_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("as asked") << QByteArray("drawn 120 240") << QSize(120, 240) << true;
        QTest::newRow("no picture") << QByteArray("undrawable 0 0") << QSize(120, 240) << true;
        QTest::newRow("wider") << QByteArray("drawn 121 240") << QSize(120, 240) << false;
        QTest::newRow("smaller") << QByteArray("drawn 60 120") << QSize(120, 240) << false;
        QTest::newRow("none asked") << QByteArray("drawn 1 1") << QSize() << false;
        QTest::newRow("negative") << QByteArray("drawn -120 -240") << QSize(-120, -240) << false;
        QTest::newRow("beyond an int") << QByteArray("drawn 4294967416 240") << QSize(120, 240) << false;
        QTest::newRow("no first page") << QByteArray("painted 120 240") << QSize(120, 240) << false;
    }
    void otherSizesAreRefused() {
        QFETCH(QByteArray, line);
        QFETCH(QSize, asked);
        QFETCH(bool, accepted);
        QCOMPARE(bool(PDFProbeProtocol::decodeDrawingHeader(line, asked)), accepted);
    }

    // 3 × 2 pixels at 4 bytes each make exactly 24 bytes; one byte fewer or one more gives a null
    // image.
    void pixelsOfAnotherLengthAreNoThumbnail() {
        const auto header = PDFProbeProtocol::decodeDrawingHeader("drawn 3 2", QSize(3, 2));
        QVERIFY(header);
        QVERIFY(!PDFProbeProtocol::decodeThumbnail(*header, QByteArray(24, '\xff')).isNull());
        QVERIFY(PDFProbeProtocol::decodeThumbnail(*header, QByteArray(23, '\xff')).isNull());
        QVERIFY(PDFProbeProtocol::decodeThumbnail(*header, QByteArray(25, '\xff')).isNull());
    }
};

TAVRICK_TEST_MAIN(PDFProbeProtocolTest)
#include "test_pdf_probe_protocol.moc"
