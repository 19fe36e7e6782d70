#pragma once

#include <QLabel>

// A text view: text, colour, font, alignment and number of lines (0 for any).
//
// Screen readers hear the label's text (Qt's label interface, while the accessible name is empty),
// following every change of it. Set an accessible name only where a screen deliberately wants
// other words spoken; scenes keep the outlet's identifier in the object name (and may describe
// the label in accessibleDescription).
// Main thread only.
class UILabel : public QLabel {
    Q_OBJECT

public:
    explicit UILabel(QWidget* parent = nullptr);
    explicit UILabel(const QString& text, QWidget* parent = nullptr);

    QColor textColor() const;
    void setTextColor(const QColor& color);
    int numberOfLines() const { return lines_; }
    void setNumberOfLines(int lines);
    void setTextAlignment(Qt::Alignment alignment) { setAlignment(alignment); }

private:
    int lines_ = 1;
};
