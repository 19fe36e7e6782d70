#pragma once

#include <QList>
#include <QPageRanges>
#include <QString>
#include <QUrl>

class QPrinter;

// What the print panel asked for, copied out of its QPrinter on the main thread so that the job
// can be built and sent on a worker thread without touching the panel.
struct PrintRequest {
    enum class Sides { oneSided, longEdge, shortEdge };

    // The PDF files to print, in order; pages are numbered through all of them together, from 1.
    QList<QUrl> items;
    // The pages chosen in the panel; empty means every page.
    QPageRanges pages;
    int copies = 1;
    bool collate = true;
    // Set when the panel prints to a PDF file: the path of that file.
    QString outputFile;
    // The CUPS destination (when outputFile is empty).
    QString printerName;
    QString jobName;
    bool grayscale = false;
    Sides sides = Sides::oneSided;
    // The paper's name as CUPS and PPDs know it ("A4", "Letter"); empty for a custom size.
    QString media;

    // Reads printer as the panel left it.
    static PrintRequest fromPrinter(const QPrinter& printer, const QList<QUrl>& items);
};
