#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// What a document list shows of one PDF file, read without keeping the document open.
struct PDFFileSummary {
    enum class Status {
        readable,       // opened; pageCount (and the thumbnail, when asked for) are filled in
        needsPassword,  // opens only with a user password; pageCount is 0
        unreadable,     // no readable PDF: missing, damaged, or a structure no reader should walk
        overBudget      // reading it took longer or needed more memory than one file may
    };
    Status status = Status::unreadable;
    int pageCount = 0;
    // The first page fitted into the asked size, centred on white; null when not asked for or
    // when the page could not be drawn.
    QImage thumbnail;
};

// Reads a PDF file's page count and, when thumbnailSize is not empty, a thumbnail of its first
// page (crop box, one pixel per point, aspect ratio kept). The reading runs under the open budget
// that every file gets, so a hostile file ends as unreadable or overBudget instead of blocking
// the caller. Blocks the calling thread; safe on any thread, several at once.
// The reading runs in a helper process (about 20 ms for a normal file); what it found about a
// file version is kept for the rest of the run, so a later call without a thumbnail, a refused
// file, and PDFDocument's open of the same file answer without a new process.
PDFFileSummary probePDFFile(const QString& path, const QSize& thumbnailSize = {});
