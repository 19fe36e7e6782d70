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
        overBudget      // reading its structure took longer or needed more memory than one file may
    };
    // How drawing the first page of a readable file went.
    enum class FirstPage {
        notTried,    // not drawn yet (not readable, or not read)
        drawn,       // drawn within its time limit
        undrawable,  // drawn, but the page gave no picture (no first page, a page that fails)
        late,        // not drawn within its time limit: the file is readable, its picture is missing
        tooLarge     // drawing it needs more memory than one file may: the file is readable, and the
                     // page is never drawn in the app (PDFDrawingSource::pageNotToDraw)
    };
    // How far a readable file's structure was read. Only a checked version opens in the app
    // (PDFDocument); a counted one is checked by a helper when it is first opened.
    enum class Reading {
        checked,  // as the app opens it: the whole page tree walked, every page found
        counted   // as far as a list needs: the page count the page tree's root declares, the first
                  // page; its cost does not grow with the pages
    };
    Status status = Status::unreadable;
    int pageCount = 0;
    FirstPage firstPage = FirstPage::notTried;
    Reading reading = Reading::checked;
    // The first page fitted into the asked size, centred on white; null when not asked for or
    // when the page could not be drawn in time.
    QImage thumbnail;
};

// Reads a PDF file's page count and, when thumbnailSize is not empty, a thumbnail of its first
// page (trim box, the part a document list shows; one pixel per point, aspect ratio kept). A file
// not known yet is counted (Reading::counted) where its structure allows, else checked; a file
// known as checked stays so. Its structure is read under the open budget every file gets, its
// first page is drawn under a time limit of its own (PDFOpenBudget.h), so a hostile file ends as
// unreadable or overBudget, and a page slow to draw as a readable file without a picture, instead
// of blocking the caller.
// Blocks the calling thread; safe on any thread, several at once.
// The reading runs in a helper process; what it answered about a file version is kept in
// PDFFileFacts, so a later call for a known file (one asking for a thumbnail only when the
// first page was drawn before, and its picture is wanted again) and PDFDocument's open of it
// answer without the helper. A helper that could not answer leaves nothing behind: unreadable
// for now, and the next call tries again.
PDFFileSummary probePDFFile(const QString& path, const QSize& thumbnailSize = {});
