#include "platform/pdf/PDFPageDrawing.h"

#include "platform/pdf/PDFDocument.h"

QImage drawPageRequest(const PDFDocument& document, const PDFPageDrawingRequest& request) {
    const auto page = document.pageAtIndex(request.pageIndex);
    if (!page || request.pixelSize.isEmpty()) return {};
    switch (request.kind) {
    case PDFPageDrawingRequest::Kind::exact: return page->renderImage(request.pixelSize, request.box);
    case PDFPageDrawingRequest::Kind::fitted: return page->thumbnailOfSize(QSizeF(request.pixelSize), request.box);
    // The media box on white, what the crop box shows in its place on it.
    case PDFPageDrawingRequest::Kind::pageImage: return page->renderImage(request.pixelSize, PDFDisplayBox::mediaBox);
    }
    return {};
}
