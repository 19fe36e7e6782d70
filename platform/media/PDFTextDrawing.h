#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

// Text on a page, as the string drawing of the phone platform places it. Line breaks in the
// text start new lines; the colour is the painter's pen.

// The system font at the size in points. Characters it has no glyph for are drawn from fonts
// that cover other scripts (CJK, Arabic, Hebrew, Devanagari, Greek, Cyrillic); a PDF painter
// embeds each font it uses.
QFont systemFontOfSize(qreal pointSize, QFont::Weight weight = QFont::Normal);

// Draws text with its first line's top-left corner at point, one line per line of the text and
// nothing wrapped: what runs past the painter's visible area is cut off.
void drawTextAtPoint(QPainter& painter, const QString& text, const QPointF& point, const QFont& font);

// Draws text from the top of rect, wrapped at word boundaries to the rect's width (a word
// longer than the width is broken where it has to be), each line aligned horizontally as
// alignment says. A line that does not fit into the rect's height is not drawn.
void drawTextInRect(QPainter& painter, const QString& text, const QRectF& rect, const QFont& font,
                    Qt::Alignment alignment);
