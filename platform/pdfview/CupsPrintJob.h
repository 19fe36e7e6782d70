#pragma once

#include <QString>

#include "platform/pdfview/PrintRequest.h"

// Sends a PDF file to a CUPS destination as one job, with the request's copies, collation,
// sides, colour mode and paper. The scheduler is the one the CUPS client library is pointed at
// (CUPS_SERVER, client.conf, or the local default).
//
// Any thread (libcups keeps its settings per thread; the CUPS_SERVER environment applies to
// all). Blocks for as long as the upload takes: connecting gives up after 30 s, and a scheduler
// that stops taking data for 60 s ends the job.
class CupsPrintJob {
public:
    struct Outcome {
        bool sent = false;
        int jobId = 0;
        // Why it was not sent, as CUPS says it; empty when sent.
        QString reason;
    };

    // Whether the destination exists and takes application/pdf (the scheduler converts it for
    // the printer as needed). False when it cannot be asked.
    static bool acceptsPDF(const QString& printerName);

    // Sends pdfPath, as document type application/pdf, to request.printerName.
    static Outcome send(const QString& pdfPath, const PrintRequest& request);
};
