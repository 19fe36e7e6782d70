#pragma once

#include <QByteArray>
#include <QSize>
#include <memory>
#include <optional>

#include "platform/pdf/PDFFileProbe.h"

class PDFDocument;

// What passes between the app and its helper process `tavrick-pdf-probe`. Internal to the PDF
// layer.
//
// The helper is run as `tavrick-pdf-probe --memory-bytes N` and serves one request after another
// on its standard input (a socket) until it ends. A request is one line
// "tavrick-pdf-probe (file|fd) W H PASSWORDBYTES PAYLOADBYTES" followed by the password
// (UTF-8; PASSWORDBYTES -1: none, the document is not unlocked) and the payload: a file's path
// (file), or nothing (fd): the file to read then comes as a descriptor passed with the request's
// first byte (SCM_RIGHTS), an opened file or bytes in shared memory. So the helper reads what it
// checks on demand, as from any file, and never holds a copy of it in its share of memory. W and H are the thumbnail's size (0 0: no thumbnail, the first page is still
// drawn, at one pixel). The helper answers on its standard output, first with the structure
// "tavrick-pdf-probe STATUS PAGES" as soon as it is read, then, for a readable document, with the
// first page "FIRSTPAGE PNGBYTES" followed by that many bytes of a PNG thumbnail. A helper at its
// memory limit answers "overBudget" in place of either and ends.
namespace PDFProbeProtocol {

enum class Source { file, descriptor };

struct RequestHeader {
    Source source = Source::file;
    QSize thumbnailSize;
    qint64 passwordBytes = -1;
    qint64 payloadBytes = 0;
};

QByteArray encodeRequest(Source source, const QByteArray& payload, const QSize& thumbnailSize,
                         const std::optional<QByteArray>& password);
// Nothing for a line that is no request.
std::optional<RequestHeader> decodeRequestHeader(const QByteArray& line);

// The structure of an opened document (null: unreadable): status and page count.
PDFFileSummary summarize(const std::shared_ptr<PDFDocument>& document);
QByteArray encodeStructure(const PDFFileSummary& summary);
// Status and page count of a structure line (without its line feed); nothing for anything else.
std::optional<PDFFileSummary> decodeStructure(const QByteArray& line);

// Draws the document's first page: the thumbnail (crop box, centred on white) when the size is
// not empty, else one pixel, which loads the document into the renderer all the same.
PDFFileSummary drawFirstPage(const std::shared_ptr<PDFDocument>& document, const QSize& thumbnailSize);
QByteArray encodeDrawing(PDFFileSummary::FirstPage firstPage, const QImage& thumbnail);
struct DrawingHeader {
    PDFFileSummary::FirstPage firstPage = PDFFileSummary::FirstPage::undrawable;
    // The helper reached its memory limit while drawing: "overBudget 0".
    bool overBudget = false;
    qint64 pngBytes = 0;
};
std::optional<DrawingHeader> decodeDrawingHeader(const QByteArray& line);
// The thumbnail in png; null when it is no PNG or larger than asked.
QImage decodeThumbnail(const QByteArray& png, const QSize& thumbnailSize);

}  // namespace PDFProbeProtocol
