#include "platform/pdfview/PrintDelivery.h"

#include <QTemporaryDir>

#include "platform/foundation/URL.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdfview/CupsPrintJob.h"
#include "platform/pdfview/PrintPageCut.h"
#include "platform/pdfview/PrintPageDrawing.h"

namespace {

PrintDelivery::Outcome toFile(const PrintRequest& request) {
    const auto pages = PrintPageCut::withCopies(request);
    if (!pages) return {};
    if (!pages->writeToURL(fileURLWithPath(request.outputFile)))
        return {false, QStringLiteral("The file \"%1\" could not be written.").arg(request.outputFile)};
    return {true, {}};
}

PrintDelivery::Outcome toCups(const PrintRequest& request) {
    const auto pages = PrintPageCut::make(request);
    if (!pages) return {};
    // Readable by us alone, removed with everything in it when done.
    QTemporaryDir folder;
    if (!folder.isValid()) return {false, folder.errorString()};
    const QString path = folder.filePath(QStringLiteral("job.pdf"));
    if (!pages->writeToURL(fileURLWithPath(path)))
        return {false, QStringLiteral("The print job could not be written to the temporary folder.")};
    const CupsPrintJob::Outcome sent = CupsPrintJob::send(path, request);
    return {sent.sent, sent.reason};
}

}  // namespace

PrintDelivery::Outcome PrintDelivery::deliver(const PrintRequest& request, const std::shared_ptr<QPrinter>& printer) {
    if (!request.outputFile.isEmpty()) return toFile(request);
    if (CupsPrintJob::acceptsPDF(request.printerName)) return toCups(request);
    return {drawPrintPages(printer.get(), request), {}};
}
