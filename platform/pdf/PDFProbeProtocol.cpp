#include "platform/pdf/PDFProbeProtocol.h"

#include <QBuffer>
#include <QImageReader>
#include <QList>

#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFSummaryNames.h"

namespace {

const QByteArray magic = "tavrick-pdf-probe";

}  // namespace

namespace PDFProbeProtocol {

QByteArray encodeRequest(Source source, const QByteArray& payload, const QSize& thumbnailSize,
                         const std::optional<QByteArray>& password) {
    const QSize size = thumbnailSize.isEmpty() ? QSize(0, 0) : thumbnailSize;
    return magic + (source == Source::file ? " file " : " fd ") + QByteArray::number(size.width()) + ' ' +
           QByteArray::number(size.height()) + ' ' + QByteArray::number(password ? password->size() : -1) + ' ' +
           QByteArray::number(payload.size()) + '\n' + password.value_or(QByteArray()) + payload;
}

std::optional<RequestHeader> decodeRequestHeader(const QByteArray& line) {
    const QList<QByteArray> fields = line.trimmed().split(' ');
    if (fields.size() != 6 || fields[0] != magic || (fields[1] != "file" && fields[1] != "fd")) return std::nullopt;
    bool ok[4] = {};
    RequestHeader header;
    header.source = fields[1] == "file" ? Source::file : Source::descriptor;
    header.thumbnailSize = QSize(fields[2].toInt(&ok[0]), fields[3].toInt(&ok[1]));
    header.passwordBytes = fields[4].toLongLong(&ok[2]);
    header.payloadBytes = fields[5].toLongLong(&ok[3]);
    for (bool read : ok)
        if (!read) return std::nullopt;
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

QByteArray encodeStructure(const PDFFileSummary& summary) {
    return magic + ' ' + PDFSummaryNames::nameOf(summary.status) + ' ' + QByteArray::number(summary.pageCount) + '\n';
}

std::optional<PDFFileSummary> decodeStructure(const QByteArray& line) {
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() != 3 || fields[0] != magic) return std::nullopt;
    bool countRead = false;
    const int pageCount = fields[2].toInt(&countRead);
    const auto status = PDFSummaryNames::statusNamed(fields[1]);
    if (!countRead || pageCount < 0 || !status) return std::nullopt;
    PDFFileSummary summary;
    summary.status = *status;
    summary.pageCount = pageCount;
    return summary;
}

PDFFileSummary drawFirstPage(const std::shared_ptr<PDFDocument>& document, const QSize& thumbnailSize) {
    PDFFileSummary drawing;
    drawing.firstPage = PDFFileSummary::FirstPage::undrawable;
    const auto page = document ? document->pageAtIndex(0) : nullptr;
    if (!page) return drawing;
    const QSize drawn = thumbnailSize.isEmpty() ? QSize(1, 1) : thumbnailSize;
    const QImage thumbnail = page->thumbnailOfSize(QSizeF(drawn), PDFDisplayBox::trimBox);
    if (thumbnail.isNull()) return drawing;
    drawing.firstPage = PDFFileSummary::FirstPage::drawn;
    if (!thumbnailSize.isEmpty()) drawing.thumbnail = thumbnail;
    return drawing;
}

QByteArray encodeDrawing(PDFFileSummary::FirstPage firstPage, const QImage& thumbnail) {
    QByteArray png;
    if (!thumbnail.isNull()) {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        thumbnail.save(&buffer, "PNG");
    }
    return QByteArray(PDFSummaryNames::nameOf(firstPage)) + ' ' + QByteArray::number(png.size()) + '\n' + png;
}

std::optional<DrawingHeader> decodeDrawingHeader(const QByteArray& line) {
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() != 2) return std::nullopt;
    bool lengthRead = false;
    DrawingHeader header;
    header.pngBytes = fields[1].toLongLong(&lengthRead);
    if (fields[0] == PDFSummaryNames::nameOf(PDFFileSummary::Status::overBudget)) {
        header.overBudget = true;
        return header;
    }
    const auto firstPage = PDFSummaryNames::firstPageNamed(fields[0]);
    if (!lengthRead || header.pngBytes < 0 || !firstPage) return std::nullopt;
    header.firstPage = *firstPage;
    return header;
}

QImage decodeThumbnail(const QByteArray& png, const QSize& thumbnailSize) {
    QByteArray bytes = png;
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "PNG");
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > thumbnailSize.width() || size.height() > thumbnailSize.height()) return {};
    return reader.read();
}

}  // namespace PDFProbeProtocol
