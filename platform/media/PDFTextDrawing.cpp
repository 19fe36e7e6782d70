#include "platform/media/PDFTextDrawing.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTextLayout>

#include "platform/media/UIGraphicsPDFRenderer.h"

namespace {

constexpr qreal kUnlimitedWidth = 1e6;

// Where glyphs the main font lacks come from, before the system's own fallback is asked (the
// set-up installs these): DejaVu Sans for Latin, Greek, Cyrillic, Arabic and Hebrew, Lohit
// Devanagari, then WenQuanYi Micro Hei for Chinese, Japanese and Korean.
const QStringList kScriptFallbacks{QStringLiteral("DejaVu Sans"), QStringLiteral("Lohit Devanagari"),
                                   QStringLiteral("WenQuanYi Micro Hei")};

// Lays text out in lines of width (unlimited when 0) and draws, from top, the lines whose
// bottom stays above bottomLimit.
void drawLines(QPainter& painter, const QString& text, const QPointF& topLeft, qreal width, qreal bottomLimit,
               const QFont& font, Qt::Alignment alignment) {
    QString laidOut = text;
    laidOut.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    laidOut.replace(u'\n', QChar::LineSeparator).replace(u'\r', QChar::LineSeparator);

    QTextLayout layout(laidOut, font, painter.device());
    QTextOption option(alignment);
    option.setWrapMode(width > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int fitting = 0;
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width > 0 ? width : kUnlimitedWidth);
        if (topLeft.y() + y + line.height() > bottomLimit) break;
        line.setPosition(QPointF(0, y));
        y += line.height();
        ++fitting;
    }
    layout.endLayout();
    for (int i = 0; i < fitting; ++i) layout.lineAt(i).draw(&painter, topLeft);
}

}  // namespace

QFont systemFontOfSize(qreal pointSize, QFont::Weight weight) {
    QFont font = QGuiApplication::font();
    font.setFamilies(QStringList{font.family()} + kScriptFallbacks);
    font.setPointSizeF(pointSize);
    font.setWeight(weight);
    return font;
}

void drawTextOnPages(UIGraphicsPDFRendererContext& context, const QString& text, const QRectF& area,
                     const QFont& font) {
    context.beginPage();
    qreal y = area.top();
    bool pageHasLines = false;
    QString paragraphs = text;
    paragraphs.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    paragraphs.replace(u'\r', u'\n').replace(QChar::ParagraphSeparator, u'\n');
    for (const QString& paragraph : paragraphs.split(u'\n')) {
        QTextLayout layout(paragraph, font, context.cgContext()->device());
        const bool rightToLeft = paragraph.isRightToLeft();
        QTextOption option(rightToLeft ? Qt::AlignRight : Qt::AlignLeft);
        option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal paragraphHeight = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(area.width());
            line.setPosition(QPointF(0, paragraphHeight));
            paragraphHeight += line.height();
        }
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            // A line taller than the whole area still gets a page of its own rather than none.
            if (pageHasLines && y + line.height() > area.bottom()) {
                context.beginPage();
                y = area.top();
            }
            line.draw(context.cgContext(), QPointF(area.left(), y - line.y()));
            y += line.height();
            pageHasLines = true;
        }
    }
}

void drawTextInRect(QPainter& painter, const QString& text, const QRectF& rect, const QFont& font,
                    Qt::Alignment alignment) {
    drawLines(painter, text, rect.topLeft(), rect.width(), rect.bottom(), font, alignment | Qt::AlignTop);
}
