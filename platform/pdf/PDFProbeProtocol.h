#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>

#include "platform/pdf/PDFFileProbe.h"

class PDFDocument;

// What passes between the app and its helper process `tavrick-pdf-probe`. Internal to the PDF
// layer.
//
// The helper is run as `tavrick-pdf-probe --memory-bytes N` and serves one request after another
// on its standard input (a socket) until it ends. A request is one line
// "tavrick-pdf-probe (file|fd) READING W H PASSWORDBYTES PAYLOADBYTES" followed by the password
// (UTF-8; PASSWORDBYTES -1: none, the document is not unlocked) and the payload: a file's path
// (file), or nothing (fd): the file to read then comes as a descriptor passed with the request's
// first byte (SCM_RIGHTS), an opened file or bytes in shared memory. So the helper reads what it
// checks on demand, as from any file, and never holds a copy of it in its share of memory.
// READING is "checked" (opened as the app opens it) or "counted" (as far as a list needs, when
// the file allows; else checked). W and H are the thumbnail's size (0 0: no thumbnail, the first
// page is still drawn, at one pixel). The helper answers on its standard output, first with the
// structure "tavrick-pdf-probe STATUS PAGES READING" as soon as it is read, then, for a readable
// document, with the first page "FIRSTPAGE W H" followed by the thumbnail's W x H pixels (RGB32,
// rows without padding; 0 0: none). A helper at its memory limit answers "overBudget" in place
// of either and ends.
namespace PDFProbeProtocol {

enum class Source { file, descriptor };

struct RequestHeader {
    Source source = Source::file;
    PDFFileSummary::Reading reading = PDFFileSummary::Reading::checked;
    QSize thumbnailSize;
    qint64 passwordBytes = -1;
    qint64 payloadBytes = 0;
};

QByteArray encodeRequest(Source source, PDFFileSummary::Reading reading, const QByteArray& payload,
                         const QSize& thumbnailSize, const std::optional<QByteArray>& password);
// Nothing for a line that is no request.
std::optional<RequestHeader> decodeRequestHeader(const QByteArray& line);

// The structure of an opened document (null: unreadable): status and page count.
PDFFileSummary summarize(const std::shared_ptr<PDFDocument>& document);
// The file at path read as `reading` asks (counted where it allows, else checked), unlocked with
// the password when one is given: its structure, and the document whose first page is drawn
// (null when not readable).
struct Reading {
    std::shared_ptr<PDFDocument> document;
    PDFFileSummary summary;
};
Reading read(const QString& path, PDFFileSummary::Reading reading, const std::optional<QByteArray>& password);
QByteArray encodeStructure(const PDFFileSummary& summary);
// Status, page count and reading of a structure line (without its line feed); nothing for
// anything else.
std::optional<PDFFileSummary> decodeStructure(const QByteArray& line);

// Draws the document's first page: the thumbnail (crop box, centred on white) when the size is
// not empty, else one pixel, which loads the document into the renderer all the same.
PDFFileSummary drawFirstPage(const std::shared_ptr<PDFDocument>& document, const QSize& thumbnailSize);
QByteArray encodeDrawing(PDFFileSummary::FirstPage firstPage, const QImage& thumbnail);
struct DrawingHeader {
    PDFFileSummary::FirstPage firstPage = PDFFileSummary::FirstPage::undrawable;
    // The helper reached its memory limit while drawing (PDFDrawingProtocol::overBudgetLine).
    bool overBudget = false;
    QSize size{0, 0};  // of the thumbnail whose pixels follow; empty: none
    qint64 pixelBytes() const { return qint64(size.width()) * size.height() * 4; }
};
// Nothing for a line that is no drawing's header, or a thumbnail of another size than asked.
std::optional<DrawingHeader> decodeDrawingHeader(const QByteArray& line, const QSize& thumbnailSize);
// The thumbnail in pixels (header.pixelBytes() of them, as encodeDrawing wrote them); null for
// any other number of bytes.
QImage decodeThumbnail(const DrawingHeader& header, const QByteArray& pixels);

}  // namespace PDFProbeProtocol
