#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <functional>
#include <memory>

#include "platform/pdf/PDFError.h"

class PDFDocument;
class QObject;
struct PageSource;

// The picture of one page of a loaded PDF. It is drawn when it is shown, at the size it is
// shown (and kept in a bounded cache), so a document of hundreds of pages loads at once; the
// full-size page image is drawn only when a tool writes it out (PageImageRenderer). Every
// drawing is done by the loaded document's drawer (PDFPageDrawer.h: a helper process under the
// drawing budget that keeps the document open). Copies share the loaded document. Used on the
// main thread.
class PageImage {
public:
    // The page at pageIndex of source.
    PageImage(std::shared_ptr<PageSource> source, int pageIndex);

    int pageIndex() const { return pageIndex_; }
    const std::shared_ptr<PageSource>& source() const { return source_; }
    // The media box in points, rotation applied.
    QSizeF size() const { return size_; }
    // The page fitted into size (points) on white, drawn for devicePixelRatio, handed to `done`:
    // at once when it was drawn before, else on the main thread when it is drawn (while context
    // lives); null when the page cannot be drawn within the budget. Returns the ticket that
    // cancels a drawing under way, 0 when it was answered at once.
    quint64 drawThumbnail(const QSizeF& size, qreal devicePixelRatio, QObject* context,
                          const std::function<void(const QImage&)>& done) const;
    void cancelThumbnail(quint64 ticket) const;

private:
    std::shared_ptr<PageSource> source_;
    int pageIndex_;
    QSizeF size_;
};

// One page of every page of the PDF file at path, in order; empty when the file is no readable
// PDF or has no pages (or is locked by a password).
QList<PageImage> loadPageImages(const QString& path);

// Pixels per point of the page images the tools write: the screen's scale, at least 2.
qreal pageImageScale();

// This thread's own copies of the documents that page images were loaded from, each opened
// once from its bytes, so a worker can read or copy pages while the main thread keeps drawing
// thumbnails from its own. One set of copies belongs to one thread.
class PageSourceCopies {
public:
    // The copy of the page's document; null when it does not open (openError() says why).
    std::shared_ptr<PDFDocument> documentOf(const PageImage& page);
    // Why the latest copy that did not open did not.
    const PDFError& openError() const { return openError_; }

private:
    QList<std::pair<const PageSource*, std::shared_ptr<PDFDocument>>> documents_;
    PDFError openError_;
};

// Draws full-size page images on a worker, through the loaded documents' drawers, while the
// screen keeps drawing its thumbnails.
class PageImageRenderer {
public:
    // The page image of a tool's output: the media box (rotation applied) drawn over white at
    // scale pixels per point, or fewer for a page so large that the picture would pass 16 million
    // pixels. The picture's device pixel ratio is the scale used, so it keeps the page's size.
    // A null image when the page cannot be drawn (within the budget); failure() then says why.
    // Waits for the drawing: never on the main thread.
    QImage render(const PageImage& page, qreal scale);
    // Why the last page that could not be drawn was not.
    const PDFError& failure() const { return failure_; }

private:
    PDFError failure_;
};
