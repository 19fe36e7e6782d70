#include "platform/ui/UILabel.h"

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
