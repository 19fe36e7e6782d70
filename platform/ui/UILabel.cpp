#include "platform/ui/UILabel.h"

#include <QAccessibleWidget>

#include "platform/ui/AccessibleFactory.h"

namespace {

// Qt's own label interface drops every "&" of the text as if it marked a shortcut; a label's
// text is shown as it is, so it is spoken as it is ("Tom & Jerry.pdf").
class LabelAccessible : public QAccessibleWidget {
public:
    explicit LabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        const QString name = widget()->accessibleName();
        return name.isEmpty() ? static_cast<const QLabel*>(widget())->text() : name;
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }
};

}  // namespace

UILabel::UILabel(QWidget* parent) : UILabel(QString(), parent) {}

UILabel::UILabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    installAccessibleInterface<UILabel, LabelAccessible>();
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
