#include "platform/ui/UILabel.h"

#include <QPainter>
#include <QTextLayout>

UILabel::UILabel(QWidget* parent) : UILabel(QString(), parent) {}

UILabel::UILabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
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
    const int limited = fontMetrics().lineSpacing() * lines_ + margins.top() + margins.bottom();
    return natural < 0 ? natural : std::min(natural, limited);
}

void UILabel::paintEvent(QPaintEvent* event) {
    if (lines_ <= 1 || text().isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    const QRect area = contentsRect();
    const QStringList lines = limitedLines(area.width());
    const int lineHeight = fontMetrics().lineSpacing();
    const int height = lineHeight * int(lines.size());
    int y = area.top();
    if (alignment() & Qt::AlignVCenter) y += (area.height() - height) / 2;
    if (alignment() & Qt::AlignBottom) y += area.height() - height;
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    for (const QString& line : lines) {
        painter.drawText(QRect(area.left(), y, area.width(), lineHeight), int(alignment() & Qt::AlignHorizontal_Mask),
                         line);
        y += lineHeight;
    }
}
