#include "platform/pdf/PDFProbeProtocol.h"

#include <QBuffer>
#include <QImageReader>
#include <QList>

#include "platform/pdf/PDFDocument.h"

namespace {

constexpr const char* statusNames[] = {"readable", "needsPassword", "unreadable", "overBudget"};
const QByteArray magic = "tavrick-pdf-probe";

}  // namespace

namespace PDFProbeProtocol {

PDFFileSummary summarize(const std::shared_ptr<PDFDocument>& document, const QSize& thumbnailSize) {
    PDFFileSummary summary;
    if (!document) return summary;
    if (document->isLocked()) {
        summary.status = PDFFileSummary::Status::needsPassword;
        return summary;
    }
    summary.status = PDFFileSummary::Status::readable;
    summary.pageCount = document->pageCount();
    if (const auto page = document->pageAtIndex(0)) {
        // A tiny drawing loads the file into the renderer when no thumbnail is asked for.
        const QSize drawn = thumbnailSize.isEmpty() ? QSize(1, 1) : thumbnailSize;
        const QImage thumbnail = page->thumbnailOfSize(QSizeF(drawn), PDFDisplayBox::trimBox);
        if (!thumbnailSize.isEmpty()) summary.thumbnail = thumbnail;
    }
    return summary;
}

QByteArray encode(const PDFFileSummary& summary) {
    QByteArray png;
    if (!summary.thumbnail.isNull()) {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        summary.thumbnail.save(&buffer, "PNG");
    }
    return magic + ' ' + statusNames[int(summary.status)] + ' ' + QByteArray::number(summary.pageCount) + ' ' +
           QByteArray::number(png.size()) + '\n' + png;
}

PDFFileSummary decode(const QByteArray& answer, const QSize& thumbnailSize) {
    PDFFileSummary summary;
    const qsizetype lineEnd = answer.indexOf('\n');
    if (lineEnd < 0) return summary;
    const QList<QByteArray> fields = answer.left(lineEnd).split(' ');
    if (fields.size() != 4 || fields[0] != magic) return summary;
    bool countRead = false;
    bool lengthRead = false;
    const int pageCount = fields[2].toInt(&countRead);
    const qsizetype pngLength = fields[3].toLongLong(&lengthRead);
    if (!countRead || !lengthRead || pageCount < 0 || pngLength != answer.size() - lineEnd - 1) return summary;
    for (int status = 0; status < 4; ++status) {
        if (fields[1] != statusNames[status]) continue;
        summary.status = PDFFileSummary::Status(status);
        summary.pageCount = pageCount;
        if (pngLength > 0) {
            QByteArray png = answer.mid(lineEnd + 1);
            QBuffer buffer(&png);
            QImageReader reader(&buffer, "PNG");
            const QSize size = reader.size();
            if (size.width() <= thumbnailSize.width() && size.height() <= thumbnailSize.height())
                summary.thumbnail = reader.read();
        }
        return summary;
    }
    return summary;
}

}  // namespace PDFProbeProtocol
