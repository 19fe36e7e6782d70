#include <QPainter>

#include "platform/media/PDFTextDrawing.h"
#include "platform/media/UIGraphicsPDFRenderer.h"
#include "platform/pdf/PDFDocument.h"
#include "support/TestMain.h"

namespace {

const QRectF kLetter(0, 0, 612, 792);

// Whether any pixel inside area (points, top-left origin) of the page drawn at 1 pixel per
// point is dark.
bool hasInk(const PDFDocument& document, int page, const QRect& area) {
    const QImage image = document.pageAtIndex(page)->renderImage(QSize(612, 792)).convertToFormat(QImage::Format_Grayscale8);
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y) {
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x) {
            if (qGray(image.pixel(x, y)) < 128) return true;
        }
    }
    return false;
}

}  // namespace

class TestPDFRenderer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rendersPagesOfItsBoundsWithTheDocumentInformation() {
        UIGraphicsPDFRendererFormat format;
        format.documentInfo = {{PDFDocumentAttribute::creator, "Tavrick"}, {PDFDocumentAttribute::author, QString::fromUtf8("Tävrick")}};
        const QByteArray data = UIGraphicsPDFRenderer(kLetter, format).PDFDataWithActions([](UIGraphicsPDFRendererContext& context) {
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
        QCOMPARE(document->pageAtIndex(1)->boundsForBox(PDFDisplayBox::mediaBox), kLetter);
        QCOMPARE(document->attribute(PDFDocumentAttribute::creator), QStringLiteral("Tavrick"));
        QCOMPARE(document->attribute(PDFDocumentAttribute::author), QString::fromUtf8("Tävrick"));
        QVERIFY(hasInk(*document, 0, QRect(100, 8, 50, 4)));
        QVERIFY(hasInk(*document, 1, QRect(0, 9, 50, 2)));
        QVERIFY(!hasInk(*document, 1, QRect(60, 0, 100, 20)));
    }

    void withoutPagesGivesADocumentWithoutPages() {
        const QByteArray data = UIGraphicsPDFRenderer(kLetter).PDFDataWithActions([](UIGraphicsPDFRendererContext&) {});
        const auto document = PDFDocument::fromData(data);
        QVERIFY(document);
        QCOMPARE(document->pageCount(), 0);
    }

    void textIsCutWhereItLeavesItsArea() {
        const QFont font = systemFontOfSize(14);
        const QString longLine = QString("W").repeated(200);
        const QByteArray data = UIGraphicsPDFRenderer(kLetter).PDFDataWithActions([&](UIGraphicsPDFRendererContext& context) {
            context.beginPage();
            drawTextAtPoint(*context.cgContext(), longLine + "\nsecond", QPointF(5, 5), font);
            // Five short lines into a rect two lines high: only two are drawn.
            drawTextInRect(*context.cgContext(), "a\nb\nc\nd\ne", QRectF(300, 200, 100, 40), font, Qt::AlignHCenter);
            // A long word wraps inside the width.
            drawTextInRect(*context.cgContext(), QString("m").repeated(40), QRectF(20, 400, 100, 200), font, Qt::AlignHCenter);
        });
        const auto document = PDFDocument::fromData(data);
        QVERIFY(document);
        QCOMPARE(document->pageCount(), 1);
        QVERIFY(hasInk(*document, 0, QRect(600, 5, 12, 16)));   // the long line reaches the right edge
        QVERIFY(hasInk(*document, 0, QRect(5, 22, 60, 16)));    // and is not wrapped: the second line follows
        QVERIFY(!hasInk(*document, 0, QRect(100, 22, 500, 16)));
        QVERIFY(hasInk(*document, 0, QRect(300, 200, 100, 40)));
        QVERIFY(!hasInk(*document, 0, QRect(300, 241, 100, 100)));
        QVERIFY(!hasInk(*document, 0, QRect(121, 400, 200, 200)));
        QVERIFY(hasInk(*document, 0, QRect(20, 425, 100, 40)));
    }
};

TAVRICK_TEST_MAIN(TestPDFRenderer)
#include "test_pdf_renderer.moc"
