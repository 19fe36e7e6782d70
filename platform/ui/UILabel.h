#pragma once

#include <QLabel>

// A text view: text, colour, font, alignment and number of lines (0 for any). With a number of
// lines above one, the text wraps at word boundaries and what passes the last line is cut with
// an ellipsis at its end. A one-line label that adjusts its font size to fit its width draws its
// text smaller, down to the minimum scale factor of its font's size, and cuts what still does
// not fit with an ellipsis; its text stays whole.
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
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    qreal minimumScaleFactor() const { return minimumScale_; }
    void setMinimumScaleFactor(qreal scale);

    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The text laid out in lines of `width`, at most lines_ of them, the last one elided when
    // text is left over.
    QStringList limitedLines(int width) const;
    // The label's font at the largest size down to the minimum scale at which the text fits width.
    QFont fittedFont(int width) const;
    void drawLines(QPainter& painter, const QStringList& lines, const QRect& area) const;

    int lines_ = 1;
    bool adjustsFontSize_ = false;
    qreal minimumScale_ = 0.0;
};
