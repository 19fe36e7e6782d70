#pragma once

#include <QString>
#include <exception>

// Why the PDF layer could not do something: a code that code can branch on and a sentence for
// the console and for a message's detail, in qpdf's or the renderer's own words where they gave
// some. A default PDFError is no failure.
struct PDFError {
    enum class Code {
        none,
        notAFile,       // missing, a folder, not a local file, or unreadable by us
        notAPDF,        // nothing a PDF reader can read, and no PDF header
        refused,        // the open check found the file damaged or too costly to read
        damaged,        // qpdf could not read the structure
        changedOnDisk,  // another program changed the file while it was open
        writeFailed,    // the output could not be made, or does not open as it should
        drawFailed,     // the renderer could not load or draw the page
        editFailed,     // a page or document change could not be made
    };

    Code code = Code::none;
    QString localizedDescription;

    bool isFailure() const { return code != Code::none; }
    // The error with the message of a caught exception (qpdf's, the system's) as its sentence.
    static PDFError from(Code code, const std::exception& caught);
};
