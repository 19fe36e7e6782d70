/*
 * Delivers a PrintRequest and reports success, or failure with a reason. If an output file is
 * named, the pages are written there as a PDF. A printer that accepts PDF gets a temporary PDF
 * passed to CupsPrintJob; any other printer gets the pages drawn through the QPrinter.
 */
#include "platform/pdfview/PrintDelivery.h"

#include <QTemporaryDir>

#include "platform/foundation/URL.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdfview/CupsPrintJob.h"
#include "platform/pdfview/PrintPageCut.h"
#include "platform/pdfview/PrintPageDrawing.h"

namespace {

PrintDelivery::Outcome toFile(const PrintRequest& request) {
    QString reason;
    const auto pages = PrintPageCut::withCopies(request, reason);
    if (!pages) return {false, reason};
    if (!pages->writeToURL(fileURLWithPath(request.outputFile)))
        return {false, QStringLiteral("The file \"%1\" could not be written.").arg(request.outputFile) +
                           QLatin1Char('\n') + pages->lastError().localizedDescription};
    return {true, {}};
}

PrintDelivery::Outcome toCups(const PrintRequest& request) {
    QString reason;
    const auto pages = PrintPageCut::make(request, reason);
    if (!pages) return {false, reason};
    // Readable by us alone, removed with everything in it when done.
    QTemporaryDir folder;
    if (!folder.isValid()) return {false, folder.errorString()};
    const QString path = folder.filePath(QStringLiteral("job.pdf"));
    if (!pages->writeToURL(fileURLWithPath(path)))
        return {false, QStringLiteral("The print job could not be written to the temporary folder.") +
                           QLatin1Char('\n') + pages->lastError().localizedDescription};
    const CupsPrintJob::Outcome sent = CupsPrintJob::send(path, request);
    return {sent.sent, sent.reason};
}

}  // namespace

// An output file takes precedence over any printer name. The QPrinter is used only when neither of
// the other paths applies, and success returns an empty reason.
PrintDelivery::Outcome PrintDelivery::deliver(const PrintRequest& request, const std::shared_ptr<QPrinter>& printer) {
    if (!request.outputFile.isEmpty()) return toFile(request);
    if (CupsPrintJob::acceptsPDF(request.printerName)) return toCups(request);
    QString reason;
    const bool drawn = drawPrintPages(printer.get(), request, reason);
    return {drawn, drawn ? QString() : reason};
}
