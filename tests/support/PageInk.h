#pragma once

#include <QImage>
#include <QRect>

#include "platform/pdf/PDFDocument.h"

// Whether anything dark is drawn inside area (points, origin at the top-left corner) of a
// US-Letter page, drawn at one pixel per point.
inline bool pageHasInk(const PDFDocument& document, int page, const QRect& area) {
    const QImage image =
        document.pageAtIndex(page)->renderImage(QSize(612, 792)).convertToFormat(QImage::Format_Grayscale8);
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) return true;
        }
    }
    return false;
}
