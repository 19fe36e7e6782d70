#include "platform/media/PDFTextDrawing.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTextLayout>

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

void drawTextAtPoint(QPainter& painter, const QString& text, const QPointF& point, const QFont& font) {
    const QRectF visible = painter.worldTransform().inverted().mapRect(QRectF(painter.viewport()));
    // A line partly below the visible area is still drawn (and cut off there).
    drawLines(painter, text, point, 0, visible.bottom() + QFontMetricsF(font, painter.device()).height(), font,
              Qt::AlignLeft);
}

void drawTextInRect(QPainter& painter, const QString& text, const QRectF& rect, const QFont& font,
                    Qt::Alignment alignment) {
    drawLines(painter, text, rect.topLeft(), rect.width(), rect.bottom(), font, alignment | Qt::AlignTop);
}
