#pragma once

#include <sys/types.h>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "platform/pdf/PDFPageDrawing.h"

class PDFDocument;

// Draws the pages of one document in a drawing helper process (`tavrick-pdf-probe --draw`) that
// keeps the document open for as long as this drawer lives: each drawing is a request to it, and
// its pixels come back in a memory file. A worker thread of the drawer's own talks to the helper,
// so no caller waits on a drawing unless it asks to (drawAndWait, for workers).
//
// Budget: at most pdfDrawingHelpers helpers run at once (a drawer waiting for one makes the
// least recently used idle one stop; it starts again when its drawer is asked for more), each
// with an equal share of pdfDrawingMemoryLimit. A page whose drawing runs the helper out of
// memory or past pageDrawTimeLimit(), or crashes it, is overBudget: it is not asked for again at
// that size or larger, and the helper starts afresh for the other pages.
//
// Requests are served the shown ones first, then the ones drawn ahead, each in the order asked.
// A cancelled request is never answered; one the helper is drawing is let go at once (a drawing
// that has taken longer than a moment stops its helper, which frees what it held).
class PDFPageDrawer {
public:
    enum class Priority { shown, ahead };
    using Done = std::function<void(const PDFPageDrawingResult& result)>;

    // Takes what it draws from the document as it stands now, on the thread using it: its file or
    // bytes (a changed document is serialised now, once). Later changes need a new drawer.
    explicit PDFPageDrawer(const PDFDocument& document);
    // Stops the helper and the worker (a drawing under way is abandoned).
    ~PDFPageDrawer();
    PDFPageDrawer(const PDFPageDrawer&) = delete;
    PDFPageDrawer& operator=(const PDFPageDrawer&) = delete;

    // Queues a drawing; `done` runs on the main thread, unless context is gone or the drawing
    // was cancelled first. `done` must not own the drawer (the worker lets go of it). Returns
    // the ticket that cancels it.
    quint64 draw(const PDFPageDrawingRequest& request, Priority priority, QObject* context, Done done);
    // Drops a queued drawing or lets go of the one under way; nothing for a ticket already answered.
    void cancel(quint64 ticket);
    // Draws on the calling thread's behalf and waits for it: for workers, never the main thread.
    PDFPageDrawingResult drawAndWait(const PDFPageDrawingRequest& request);

    // The helper process drawing now, or -1; for tests.
    pid_t helperProcess() const;
    // How many drawing helpers were started since the start of the process; for tests.
    static qint64 drawingHelpersStarted();

    struct Worker;

private:
    std::shared_ptr<Worker> worker_;
};
