/*
 * Tests a PDF renderer that runs a drawing callback and returns PDF bytes, along with two
 * text-drawing helpers. Each test renders onto Letter-size pages and parses the bytes back with
 * PDFDocument. It checks the page count, the media box and the document info. It also checks where
 * ink lands, using pageHasInk over rectangles in page points.
 */
#include <QPainter>
#include <QRegion>

#include "platform/media/PDFTextDrawing.h"
#include "platform/media/UIGraphicsPDFRenderer.h"
#include "platform/pdf/PDFDocument.h"
#include "support/PageInk.h"
#include "support/TestMain.h"

namespace {

// US Letter in PDF points: 8.5 by 11 inches at 72 points per inch.
const QRectF kLetter(0, 0, 612, 792);

}  // namespace

class TestPDFRenderer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rendersPagesOfItsBoundsWithTheDocumentInformation() {
        UIGraphicsPDFRendererFormat format;
        // The author contains a non-ASCII letter, so the check shows the info strings survive the
        // round trip as Unicode.
        format.documentInfo = {{PDFDocumentAttribute::creator, "Tavrick"},
                               {PDFDocumentAttribute::author, QString::fromUtf8("Tävrick")}};
        const QByteArray data =
            UIGraphicsPDFRenderer(kLetter, format).PDFDataWithActions([](UIGraphicsPDFRendererContext& context) {
                // No drawing context exists before the first beginPage.
                QVERIFY(!context.cgContext());
                context.beginPage();
                context.cgContext()->setPen(QPen(Qt::black, 4));
                context.cgContext()->translate(100, 0);  // a page's state does not reach the next page
                context.cgContext()->drawLine(QPointF(0, 10), QPointF(50, 10));
                context.beginPage();
                context.cgContext()->drawLine(QPointF(0, 10), QPointF(50, 10));
            });
        const auto document = PDFDocument::fromData(data);
        QVERIFY(document);
        QCOMPARE(document->pageCount(), 2);
        // The second page also takes the renderer's bounds as its media box.
        QCOMPARE(document->pageAtIndex(1)->boundsForBox(PDFDisplayBox::mediaBox), kLetter);
        QCOMPARE(document->attribute(PDFDocumentAttribute::creator), QStringLiteral("Tavrick"));
        QCOMPARE(document->attribute(PDFDocumentAttribute::author), QString::fromUtf8("Tävrick"));
        // A 4-point pen on y=10 covers y 8 to 12. Shifted by 100, page 0's line sits at x 100 to
        // 150.
        QVERIFY(pageHasInk(*document, 0, QRect(100, 8, 50, 4)));
        QVERIFY(pageHasInk(*document, 1, QRect(0, 9, 50, 2)));
        // No ink at x 60 to 160 on page 1 proves the translation did not carry over.
        QVERIFY(!pageHasInk(*document, 1, QRect(60, 0, 100, 20)));
    }

    // An empty callback still yields a parsable document, just with zero pages.
    void withoutPagesGivesADocumentWithoutPages() {
        const QByteArray data = UIGraphicsPDFRenderer(kLetter).PDFDataWithActions([](UIGraphicsPDFRendererContext&) {});
        const auto document = PDFDocument::fromData(data);
        QVERIFY(document);
        QCOMPARE(document->pageCount(), 0);
    }

    void textInARectIsCutWhereItLeavesIt() {
        const QFont font = systemFontOfSize(14);
        const QByteArray data =
            UIGraphicsPDFRenderer(kLetter).PDFDataWithActions([&](UIGraphicsPDFRendererContext& context) {
                context.beginPage();
                // Five short lines into a rect two lines high: only two are drawn.
                drawTextInRect(*context.cgContext(), "a\nb\nc\nd\ne", QRectF(300, 200, 100, 40), font,
                               Qt::AlignHCenter);
                // A long word wraps inside the width.
                drawTextInRect(*context.cgContext(), QString("m").repeated(40), QRectF(20, 400, 100, 200), font,
                               Qt::AlignHCenter);
            });
        const auto document = PDFDocument::fromData(data);
        QVERIFY(document);
        QCOMPARE(document->pageCount(), 1);
        // The rect spans y 200 to 240. Nothing at y 241 and below shows that the lines past the
        // second were not drawn.
        QVERIFY(pageHasInk(*document, 0, QRect(300, 200, 100, 40)));
        QVERIFY(!pageHasInk(*document, 0, QRect(300, 241, 100, 100)));
        // Nothing right of x 121 means the 40-letter word stayed inside the 20 to 120 width.
        QVERIFY(!pageHasInk(*document, 0, QRect(121, 400, 200, 200)));
        // Ink at y 425 to 465, below the first line, shows the word continued on further lines
        // instead of being cut.
        QVERIFY(pageHasInk(*document, 0, QRect(20, 425, 100, 40)));
    }

    // A right-to-left line, a word wider than the area, a blank line and words: all of it on
    // pages, nothing outside the area, the right-to-left line against the area's right side.
    void textOnPagesRunsOnWithinItsArea() {
        // The first line is right-to-left letters, given as Unicode escapes.
        const QRect area(50, 40, 200, 100);
        const QString text = QString::fromUtf8("\u0645\u0631\u062D\u0628\u0627\n") + QString("W").repeated(60) +
                             "\n\n" + QStringList(12, "word").join(' ');
        const QByteArray data = UIGraphicsPDFRenderer(kLetter).PDFDataWithActions(
            [&](UIGraphicsPDFRendererContext& context) { drawTextOnPages(context, text, area, systemFontOfSize(14)); });
        const auto document = PDFDocument::fromData(data);
        QVERIFY(document);
        // The content cannot fit in an area 100 points high, so it must run onto a second page.
        QVERIFY(document->pageCount() >= 2);
        // The right-to-left line has ink in the rightmost 50 points of the first 16-point band and
        // none in the leftmost 100.
        QVERIFY(pageHasInk(*document, 0, QRect(area.right() - 50, area.top(), 50, 16)));
        QVERIFY(!pageHasInk(*document, 0, QRect(area.left(), area.top(), 100, 16)));
        for (int page = 0; page < document->pageCount(); ++page) {
            QVERIFY(pageHasInk(*document, page, area));
            // The page minus the area is split into rectangles. Each one must stay blank, and a
            // failure names the page.
            const QRegion outside = QRegion(kLetter.toRect()) - QRegion(area);
            for (const QRect& part : outside)
                QVERIFY2(!pageHasInk(*document, page, part), qPrintable(QString::number(page)));
        }

        const QByteArray empty = UIGraphicsPDFRenderer(kLetter).PDFDataWithActions(
            [&](UIGraphicsPDFRendererContext& context) { drawTextOnPages(context, {}, area, systemFontOfSize(14)); });
        // Empty text still produces one page.
        QCOMPARE(PDFDocument::fromData(empty)->pageCount(), 1);
    }
};

TAVRICK_TEST_MAIN(TestPDFRenderer)
#include "test_pdf_renderer.moc"
