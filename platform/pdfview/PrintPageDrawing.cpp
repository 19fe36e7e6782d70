/*
 * Prints a request by painting its PDF pages onto a QPrinter. drawPrintPages gets the cut document
 * from PrintPageCut and repeats the pages only when the printer cannot make copies itself. It then
 * opens one QPainter for the whole job and hands each page to drawFitted, which scales that page
 * into the printable area.
 */
#include "platform/pdfview/PrintPageDrawing.h"

#include <QPainter>
#include <QPrinter>

#include "platform/pdf/PDFDocument.h"
#include "platform/pdfview/PrintPageCut.h"

namespace {

// Draws page fitted and centred into the printable area, keeping its aspect ratio.
void drawFitted(const PDFPage& page, QPainter& painter, const QRectF& area) {
    QSizeF size = page.boundsForBox(PDFDisplayBox::cropBox).size();
    // A quarter-turned page swaps its width and height, so the fit uses the size as shown.
    if (page.rotation() % 180 != 0) size.transpose();
    if (size.isEmpty()) return;
    // Example: a 500 by 250 page in a 1000 by 1000 area gets scale min(2, 4) = 2. It is drawn 1000
    // by 500 and moved down by (1000 - 500) / 2 = 250.
    const qreal scale = std::min(area.width() / size.width(), area.height() / size.height());
    painter.save();
    painter.translate(area.left() + (area.width() - size.width() * scale) / 2,
                      area.top() + (area.height() - size.height() * scale) / 2);
    painter.scale(scale, scale);
    page.drawWithBox(PDFDisplayBox::cropBox, &painter);
    painter.restore();
}

}  // namespace

bool drawPrintPages(QPrinter* printer, const PrintRequest& request) {
    QString reason;
    return drawPrintPages(printer, request, reason);
}

bool drawPrintPages(QPrinter* printer, const PrintRequest& request, QString& reason) {
    const auto pages = printer->supportsMultipleCopies() ? PrintPageCut::make(request, reason)
                                                         : PrintPageCut::withCopies(request, reason);
    if (!pages) return false;
    QPainter painter;
    if (!painter.begin(printer)) {
        reason = QStringLiteral("The printer could not be started.");
        return false;
    }
    const QRectF paintRect = printer->pageLayout().paintRectPixels(printer->resolution());
    // Only the size is kept: painter coordinates on a printer start at the printable area's
    // corner, so the area is moved to the origin.
    const QRectF area = paintRect.translated(-paintRect.topLeft());
    for (int i = 0; i < pages->pageCount(); ++i) {
        const auto page = pages->pageAtIndex(i);
        if (!page) continue;
        // The first page is already open once begin() succeeds; each later page needs a new sheet.
        if (i > 0 && !printer->newPage()) return false;
        drawFitted(*page, painter, area);
    }
    return painter.end();
}
