/*
 * Copies the panel's QPrinter settings into a plain PrintRequest value that later steps can use
 * without the printer.
 */
#include "platform/pdfview/PrintRequest.h"

#include <QPageSize>
#include <QPrinter>
#include <algorithm>

PrintRequest PrintRequest::fromPrinter(const QPrinter& printer, const QList<QUrl>& items) {
    PrintRequest request;
    request.items = items;
    // Only an explicit page range is kept; any other print range leaves pages empty, which means
    // every page.
    if (printer.printRange() == QPrinter::PageRange) request.pages = printer.pageRanges();
    request.copies = std::max(1, printer.copyCount());
    request.collate = printer.collateCopies();
    if (printer.outputFormat() == QPrinter::PdfFormat) request.outputFile = printer.outputFileName();
    request.printerName = printer.printerName();
    request.jobName = printer.docName();
    request.grayscale = printer.colorMode() == QPrinter::GrayScale;
    switch (printer.duplex()) {
    case QPrinter::DuplexNone: request.sides = Sides::oneSided; break;
    case QPrinter::DuplexShortSide: request.sides = Sides::shortEdge; break;
    case QPrinter::DuplexLongSide:
    // Automatic duplex is sent as long-edge.
    case QPrinter::DuplexAuto: request.sides = Sides::longEdge; break;
    }
    const QPageSize size = printer.pageLayout().pageSize();
    // A custom size has no name to pass on, so media stays empty.
    if (size.isValid() && size.id() != QPageSize::Custom) request.media = size.key();
    return request;
}
