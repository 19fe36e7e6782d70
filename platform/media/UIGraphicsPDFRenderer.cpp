/*
 * Builds PDF bytes in memory from the caller's drawing actions, with every page the size of the
 * bounds. PDFDataWithActions points a QPdfWriter at a QBuffer and hands the actions a context. The
 * context's beginPage opens its painter on the first call and starts a new writer page on later
 * calls. After the actions, the painter is ended, and document info entries go through
 * PDFDocument.
 */
#include "platform/media/UIGraphicsPDFRenderer.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

UIGraphicsPDFRendererContext::UIGraphicsPDFRendererContext(QPdfWriter& writer, const QRectF& bounds)
    : writer_(writer), bounds_(bounds), painter_(std::make_unique<QPainter>()) {}

UIGraphicsPDFRendererContext::~UIGraphicsPDFRendererContext() = default;

void UIGraphicsPDFRendererContext::beginPage() {
    // The previous page's saved state is restored before moving on, so each save() made below is
    // paired with exactly one restore().
    if (pageStarted_) {
        painter_->restore();
        writer_.newPage();
    } else {
        painter_->begin(&writer_);
        pageStarted_ = true;
    }
    painter_->save();  // restored at the next page, so each page starts from the same state
}

UIGraphicsPDFRenderer::UIGraphicsPDFRenderer(const QRectF& bounds, UIGraphicsPDFRendererFormat format)
    : bounds_(bounds), format_(std::move(format)) {}

QByteArray UIGraphicsPDFRenderer::PDFDataWithActions(
    const std::function<void(UIGraphicsPDFRendererContext& context)>& actions) const {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 72 dots per inch with a page size given in points, one painter unit is one point, as
    // cgContext promises.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(bounds_.size(), QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(), QPageLayout::Point);

    bool drewPages = false;
    {
        UIGraphicsPDFRendererContext context(writer, bounds_);
        actions(context);
        if (context.pageStarted_) {
            context.painter_->restore();
            context.painter_->end();
            drewPages = true;
        }
    }
    if (drewPages && format_.documentInfo.isEmpty()) return buffer.data();

    const std::shared_ptr<PDFDocument> document =
        drewPages ? PDFDocument::fromData(buffer.data()) : std::make_shared<PDFDocument>();
    if (!document) return buffer.data();
    for (const auto& [attribute, value] : format_.documentInfo) document->setAttribute(attribute, value);
    return document->dataRepresentation();
}
