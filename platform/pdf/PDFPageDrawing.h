#pragma once

#include <QImage>
#include <QSize>

#include "platform/pdf/PDFError.h"
#include "platform/pdf/PDFPage.h"

// What to draw of one page, and what came of it.
struct PDFPageDrawingRequest {
    enum class Kind {
        // The box (cut from the visible page, rotation applied) stretched to the size.
        exact,
        // The box fitted into the size with its aspect ratio kept, centred on white.
        fitted,
        // The whole media box on white at the size (rotation applied), the visible page in it.
        pageImage,
    };
    int pageIndex = -1;
    QSize pixelSize;
    PDFDisplayBox box = PDFDisplayBox::cropBox;
    Kind kind = Kind::exact;

    bool operator==(const PDFPageDrawingRequest&) const = default;
};

struct PDFPageDrawingResult {
    enum class Outcome {
        drawn,
        // The page needs more memory or time than a drawing may take: it stays blank.
        overBudget,
        // Not drawn: the page cannot be drawn, the document could not be loaded, or its file was
        // changed by another program.
        failed,
    };
    QImage image;
    Outcome outcome = Outcome::failed;
    PDFError error;
};

class PDFDocument;

// Carries out a request on a document in this process. The drawing helper's work.
QImage drawPageRequest(const PDFDocument& document, const PDFPageDrawingRequest& request);
