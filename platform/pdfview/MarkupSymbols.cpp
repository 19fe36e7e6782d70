/*
 * Turns a named tool drawing into a coloured QIcon. drawings() holds SVG fragments keyed by name,
 * and icon() wraps the chosen fragment in a 24-unit SVG frame, renders it at two pixel sizes and
 * recolours what was drawn.
 */
#include "platform/pdfview/MarkupSymbols.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// Built once on first call and shared. Each value holds only the inner SVG elements, drawn in
// black, because icon() supplies the svg element and replaces the colour.
const QHash<QString, QByteArray>& drawings() {
    static const QHash<QString, QByteArray> shapes{
        {QStringLiteral("pen"),
         R"(<path d="M4 20l1.2-4.6L15.8 4.8a2 2 0 0 1 2.8 0l.6.6a2 2 0 0 1 0 2.8L8.6 18.8z" fill="none" stroke="#000" stroke-width="1.8" stroke-linejoin="round"/><path d="M14 6.6l3.4 3.4" stroke="#000" stroke-width="1.8"/>)"},
        {QStringLiteral("highlighter"),
         R"(<path d="M9 14l6.8-9.2a1.6 1.6 0 0 1 2.3-.3l1.4 1.1a1.6 1.6 0 0 1 .3 2.2L13 17z" fill="none" stroke="#000" stroke-width="1.8" stroke-linejoin="round"/><path d="M9 14l4 3-1.6 1.8H7.2z" fill="#000"/><path d="M3.5 21h17" stroke="#000" stroke-width="2.4" stroke-linecap="round" opacity=".45"/>)"},
        {QStringLiteral("eraser"),
         R"(<path d="M8.6 19.5L3.8 14.7a1.6 1.6 0 0 1 0-2.3l8.6-8.6a1.6 1.6 0 0 1 2.3 0l5.3 5.3a1.6 1.6 0 0 1 0 2.3l-8.2 8.1z" fill="none" stroke="#000" stroke-width="1.8" stroke-linejoin="round"/><path d="M8.2 8l7.8 7.8M8.6 19.5H20" stroke="#000" stroke-width="1.8" stroke-linecap="round"/>)"},
        {QStringLiteral("undo"),
         R"(<path d="M9 14L4 9l5-5" fill="none" stroke="#000" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/><path d="M4 9h10a6 6 0 0 1 0 12h-3" fill="none" stroke="#000" stroke-width="2" stroke-linecap="round"/>)"},
    };
    return shapes;
}

}  // namespace

namespace MarkupSymbols {

QIcon icon(const QString& name, const QColor& colour) {
    const QByteArray shape = drawings().value(name);
    // An unknown name makes value() return an empty array, so the caller gets a null icon.
    if (shape.isEmpty()) return {};
    QSvgRenderer renderer(R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">)" +
                          shape + "</svg>");
    QIcon icon;
    // The viewBox is 24 units, so render() draws 1:1 into the 24-pixel image and doubles the
    // drawing in the 48-pixel one.
    for (const int side : {24, 48}) {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        // SourceIn takes the colour from the fill but keeps the drawing's alpha, so an opaque
        // colour leaves the ground transparent and the edges smooth.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), colour);
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace MarkupSymbols
