#pragma once

#include <QList>
#include <QString>

#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFPage.h"

// The media-box width of every page of the PDF at path, in whole points and page order; empty
// when the file does not open.
inline QList<int> pageWidths(const QString& path) {
    QList<int> widths;
    const auto document = PDFDocument::fromPath(path);
    for (int i = 0; document && i < document->pageCount(); ++i)
        widths << qRound(document->pageAtIndex(i)->boundsForBox(PDFDisplayBox::mediaBox).width());
    return widths;
}
