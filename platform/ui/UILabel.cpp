/*
 * Extends QLabel with a line limit and shrink-to-fit drawing. Empty text, and one-line labels that
 * do not adjust their font, paint through QLabel. Otherwise paintEvent draws either one elided
 * line in the font from fittedFont(), or the wrapped lines from limitedLines(). Both paths go
 * through drawLines(), which applies the label's alignment and foreground colour. heightForWidth
 * caps the wrapped height at the line limit.
 */
#include "platform/ui/UILabel.h"

#include <QPainter>
#include <QTextLayout>
#include <algorithm>

#include "platform/ui/AccessibilityTraits.h"

UILabel::UILabel(QWidget* parent) : UILabel(QString(), parent) {}

UILabel::UILabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    AccessibilityTraits::install();
    // Plain text only, so markup is shown as typed and the line layout measures the same
    // characters that are drawn.
    setTextFormat(Qt::PlainText);
}

QColor UILabel::textColor() const {
    return palette().color(QPalette::WindowText);
}

void UILabel::setTextColor(const QColor& color) {
    // Inside cells the label's foreground role is Text (their background role is Base).
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

void UILabel::setNumberOfLines(int lines) {
    lines_ = lines;
    // Zero lines still wraps and means no limit: lines_ - 1 is then -1, which a list size never
    // equals, so limitedLines returns every line.
    setWordWrap(lines != 1);
}

QStringList UILabel::limitedLines(int width) const {
    QTextLayout layout(text(), font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Example: with lines_ = 2, the second line created takes the rest of the text from its
        // start, collapses whitespace and is elided to width.
        if (lines.size() == lines_ - 1) {
            // The last line allowed takes the rest of the text, cut to fit.
            const QString rest = text().mid(line.textStart()).simplified();
            lines.append(fontMetrics().elidedText(rest, Qt::ElideRight, width));
            break;
        }
        lines.append(text().mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

int UILabel::heightForWidth(int width) const {
    const int natural = QLabel::heightForWidth(width);
    if (lines_ <= 1) return natural;
    const QMargins margins = contentsMargins();
    // Example: 3 lines with 17-point line spacing and 2-point top and bottom margins cap the
    // height at 55; a negative natural answer passes through unchanged.
    const int limited = fontMetrics().lineSpacing() * lines_ + margins.top() + margins.bottom();
    return natural < 0 ? natural : std::min(natural, limited);
}

void UILabel::setAdjustsFontSizeToFitWidth(bool adjusts) {
    adjustsFontSize_ = adjusts;
    update();
}

void UILabel::setMinimumScaleFactor(qreal scale) {
    minimumScale_ = scale;
    update();
}

QFont UILabel::fittedFont(int width) const {
    QFont fitted = font();
    const bool inPixels = fitted.pixelSize() > 0;
    const qreal size = inPixels ? fitted.pixelSize() : fitted.pointSizeF();
    // The scale is clamped to 0..1; with 0 the loop can go down to half a point, since it stops
    // before size 0.
    const qreal smallest = size * std::clamp(minimumScale_, 0.0, 1.0);
    // Half-point steps: fine enough that the text never shrinks much more than it must.
    for (qreal step = size; step >= smallest && step > 0; step -= 0.5) {
        if (inPixels)
            fitted.setPixelSize(qRound(step));
        else
            fitted.setPointSizeF(step);
        // When no step fits, the font stays at the last step tried, and paintEvent elides what is
        // still too wide.
        if (QFontMetrics(fitted).horizontalAdvance(text()) <= width) break;
    }
    return fitted;
}

void UILabel::drawLines(QPainter& painter, const QStringList& lines, const QRect& area) const {
    const int lineHeight = painter.fontMetrics().lineSpacing();
    const int height = lineHeight * int(lines.size());
    int y = area.top();
    // Vertical centring splits the leftover height in half; the offset goes negative when the
    // lines are taller than the area.
    if (alignment() & Qt::AlignVCenter) y += (area.height() - height) / 2;
    if (alignment() & Qt::AlignBottom) y += area.height() - height;
    painter.setPen(palette().color(foregroundRole()));
    for (const QString& line : lines) {
        painter.drawText(QRect(area.left(), y, area.width(), lineHeight), int(alignment() & Qt::AlignHorizontal_Mask),
                         line);
        y += lineHeight;
    }
}

void UILabel::paintEvent(QPaintEvent* event) {
    // Font adjusting applies only to one-line labels; a multi-line label ignores the flag.
    const bool adjusting = adjustsFontSize_ && lines_ == 1;
    if ((lines_ <= 1 && !adjusting) || text().isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    const QRect area = contentsRect();
    QPainter painter(this);
    if (adjusting) {
        painter.setFont(fittedFont(area.width()));
        drawLines(painter, {painter.fontMetrics().elidedText(text(), Qt::ElideRight, area.width())}, area);
    } else {
        painter.setFont(font());
        drawLines(painter, limitedLines(area.width()), area);
    }
}
