#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;
class UIGraphicsPDFRendererContext;

// Text on a page, as the string drawing of the phone platform places it. Line breaks in the
// text start new lines; the colour is the painter's pen.

// The system font at the size in points. Characters it has no glyph for are drawn from fonts
// that cover other scripts (CJK, Arabic, Hebrew, Devanagari, Greek, Cyrillic); a PDF painter
// embeds each font it uses.
QFont systemFontOfSize(qreal pointSize, QFont::Weight weight = QFont::Normal);

// Draws all of text into area on as many pages as it takes, beginning each page on context (the
// first one too, even for an empty text). Each line of the text is a paragraph in the writing
// direction of its first strong character, starting at that direction's side of area; it wraps
// to area's width where its script allows a break (between words, between CJK characters), and
// a word wider than area breaks inside itself. A line that would pass area's bottom starts the
// next page at area's top. Any thread that owns context.
void drawTextOnPages(UIGraphicsPDFRendererContext& context, const QString& text, const QRectF& area, const QFont& font);

// Draws text from the top of rect, wrapped at word boundaries to the rect's width (a word
// longer than the width is broken where it has to be), each line aligned horizontally as
// alignment says. A line that does not fit into the rect's height is not drawn.
void drawTextInRect(QPainter& painter, const QString& text, const QRectF& rect, const QFont& font,
                    Qt::Alignment alignment);
