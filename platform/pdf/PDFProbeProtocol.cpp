/*
 * Encodes and decodes the line-based exchange between the app and the probe helper. A request is a
 * header line followed by the password bytes and then the payload. The helper answers with a
 * structure line, then a drawing line followed by raw RGB32 pixels. Each decoder checks the magic
 * word, the field count and that every number parses, and gives nothing otherwise, so a garbled
 * line stays apart from any real answer. read, summarize and drawFirstPage are the helper's side,
 * making what the encoders send.
 */
#include "platform/pdf/PDFProbeProtocol.h"

#include <QList>
#include <cstring>

#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFSummaryNames.h"

namespace {

const QByteArray magic = "tavrick-pdf-probe";

}  // namespace

namespace PDFProbeProtocol {

QByteArray encodeRequest(Source source, PDFFileSummary::Reading reading, const QByteArray& payload,
                         const QSize& thumbnailSize, const std::optional<QByteArray>& password) {
    // Any empty size, such as 200x0 or -1x-1, goes out as 0 0.
    const QSize size = thumbnailSize.isEmpty() ? QSize(0, 0) : thumbnailSize;
    // Seven fields: magic, source, reading, width, height, password length and payload length. A
    // password length of -1 means no password, 0 an empty one. The password bytes come before the
    // payload, so the reader splits them by the two lengths.
    return magic + (source == Source::file ? " file " : " fd ") + PDFSummaryNames::nameOf(reading) + ' ' +
           QByteArray::number(size.width()) + ' ' + QByteArray::number(size.height()) + ' ' +
           QByteArray::number(password ? password->size() : -1) + ' ' + QByteArray::number(payload.size()) + '\n' +
           password.value_or(QByteArray()) + payload;
}

std::optional<RequestHeader> decodeRequestHeader(const QByteArray& line) {
    const QList<QByteArray> fields = line.trimmed().split(' ');
    // trimmed() drops the line's newline, so the last field parses as a number.
    if (fields.size() != 7 || fields[0] != magic || (fields[1] != "file" && fields[1] != "fd")) return std::nullopt;
    const auto reading = PDFSummaryNames::readingNamed(fields[2]);
    if (!reading) return std::nullopt;
    bool ok[4] = {};
    RequestHeader header;
    header.source = fields[1] == "file" ? Source::file : Source::descriptor;
    header.reading = *reading;
    header.thumbnailSize = QSize(fields[3].toInt(&ok[0]), fields[4].toInt(&ok[1]));
    header.passwordBytes = fields[5].toLongLong(&ok[2]);
    header.payloadBytes = fields[6].toLongLong(&ok[3]);
    for (bool read : ok)
        if (!read) return std::nullopt;
    // -1 is the only negative password length allowed; it stands for no password.
    if (header.passwordBytes < -1 || header.payloadBytes < 0) return std::nullopt;
    return header;
}

PDFFileSummary summarize(const std::shared_ptr<PDFDocument>& document) {
    PDFFileSummary summary;
    if (!document) return summary;
    if (document->isLocked()) {
        summary.status = PDFFileSummary::Status::needsPassword;
        return summary;
    }
    summary.status = PDFFileSummary::Status::readable;
    summary.pageCount = document->pageCount();
    return summary;
}

Reading read(const QString& path, PDFFileSummary::Reading reading, const std::optional<QByteArray>& password) {
    Reading read;
    // Only a counted reading without a password tries the cheap first-page open, reporting the
    // declared page count. If it fails, this falls through to the full read.
    if (reading == PDFFileSummary::Reading::counted && !password) {
        int declaredPages = 0;
        read.document = PDFDocument::firstPageOf(path, declaredPages);
        if (read.document) {
            read.summary.status = PDFFileSummary::Status::readable;
            read.summary.pageCount = declaredPages;
            read.summary.reading = PDFFileSummary::Reading::counted;
            return read;
        }
    }
    read.document = PDFDocument::fromPath(path);
    // The unlock result is not checked here; summarize reports needsPassword when the document is
    // still locked.
    if (read.document && password) read.document->unlockWithPassword(QString::fromUtf8(*password));
    read.summary = summarize(read.document);
    return read;
}

QByteArray encodeStructure(const PDFFileSummary& summary) {
    return magic + ' ' + PDFSummaryNames::nameOf(summary.status) + ' ' + QByteArray::number(summary.pageCount) + ' ' +
           PDFSummaryNames::nameOf(summary.reading) + '\n';
}

std::optional<PDFFileSummary> decodeStructure(const QByteArray& line) {
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() != 4 || fields[0] != magic) return std::nullopt;
    bool countRead = false;
    const int pageCount = fields[2].toInt(&countRead);
    const auto status = PDFSummaryNames::statusNamed(fields[1]);
    const auto reading = PDFSummaryNames::readingNamed(fields[3]);
    // A negative page count is refused, as is any unknown status or reading name.
    if (!countRead || pageCount < 0 || !status || !reading) return std::nullopt;
    PDFFileSummary summary;
    summary.status = *status;
    summary.pageCount = pageCount;
    summary.reading = *reading;
    return summary;
}

PDFFileSummary drawFirstPage(const std::shared_ptr<PDFDocument>& document, const QSize& thumbnailSize) {
    PDFFileSummary drawing;
    drawing.firstPage = PDFFileSummary::FirstPage::undrawable;
    const auto page = document ? document->pageAtIndex(0) : nullptr;
    if (!page) return drawing;
    // With no thumbnail asked for, a 1x1 drawing still tests that the page can be drawn; that
    // image is not kept.
    const QSize drawn = thumbnailSize.isEmpty() ? QSize(1, 1) : thumbnailSize;
    const QImage thumbnail = page->thumbnailOfSize(QSizeF(drawn), PDFDisplayBox::trimBox);
    if (thumbnail.isNull()) return drawing;
    drawing.firstPage = PDFFileSummary::FirstPage::drawn;
    if (!thumbnailSize.isEmpty()) drawing.thumbnail = thumbnail;
    return drawing;
}

QByteArray encodeDrawing(PDFFileSummary::FirstPage firstPage, const QImage& thumbnail) {
    // A null thumbnail is sent as 0 0 with no pixel bytes.
    const QImage pixels = thumbnail.isNull() ? QImage() : thumbnail.convertToFormat(QImage::Format_RGB32);
    const QByteArray header = QByteArray(PDFSummaryNames::nameOf(firstPage)) + ' ' +
                              QByteArray::number(pixels.width()) + ' ' + QByteArray::number(pixels.height()) + '\n';
    // RGB32 rows need no padding: four bytes a pixel.
    return header + QByteArray::fromRawData(reinterpret_cast<const char*>(pixels.constBits()), pixels.sizeInBytes());
}

std::optional<DrawingHeader> decodeDrawingHeader(const QByteArray& line, const QSize& thumbnailSize) {
    const QList<QByteArray> fields = line.split(' ');
    DrawingHeader header;
    // An over-budget line may have a single field, so it is tested before the field count. split
    // always gives at least one field.
    if (fields[0] == PDFSummaryNames::nameOf(PDFFileSummary::Status::overBudget)) {
        header.overBudget = true;
        return header;
    }
    if (fields.size() != 3) return std::nullopt;
    bool read[2] = {};
    header.size = QSize(fields[1].toInt(&read[0]), fields[2].toInt(&read[1]));
    const auto firstPage = PDFSummaryNames::firstPageNamed(fields[0]);
    if (!read[0] || !read[1] || !firstPage) return std::nullopt;
    // Pixels must match the requested size exactly, and 0 0 means none. Example: 160x120 asked,
    // 160x120 passes, 80x60 is refused, 0 0 passes.
    if (header.size != QSize(0, 0) && (thumbnailSize.isEmpty() || header.size != thumbnailSize)) return std::nullopt;
    header.firstPage = *firstPage;
    return header;
}

QImage decodeThumbnail(const DrawingHeader& header, const QByteArray& pixels) {
    // The byte count must match what the header announces, or no image comes back.
    if (header.size.isEmpty() || pixels.size() != header.pixelBytes()) return {};
    QImage thumbnail(header.size, QImage::Format_RGB32);
    if (thumbnail.isNull()) return {};
    // The whole buffer is copied in one block into the fresh image.
    memcpy(thumbnail.bits(), pixels.constData(), size_t(pixels.size()));
    return thumbnail;
}

}  // namespace PDFProbeProtocol
