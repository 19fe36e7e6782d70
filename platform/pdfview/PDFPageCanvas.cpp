/*
 * Paints the current page of its PDFView by reading the view's private state directly. It fills
 * the background, draws a shadow, then draws the page picture or white paper at pageRect() shifted
 * by the drag offset, and reports each paint through pagePainted.
 */
#include "platform/pdfview/PDFPageCanvas.h"

#include <QPainter>
#include <QPainterPath>

#include "platform/pdfview/PDFView.h"

namespace {
// Room around the page, in points.
constexpr qreal kPageMargin = 8;
}  // namespace

PDFPageCanvas::PDFPageCanvas(PDFView* view) : QWidget(nullptr), view_(view) {
    setObjectName(QStringLiteral("pdfPageCanvas"));
    setAccessibleName(QStringLiteral("Page"));
    // This is allowed because paintEvent fills the whole rect before drawing anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRectF PDFPageCanvas::pageRect() const {
    const QSizeF points = view_->pageSizeInPoints();
    if (points.isEmpty()) return {};
    const QSizeF shown = points * view_->scale_;
    // The page is centred when it is smaller than the canvas, else pinned at the margin. With a
    // canvas 600 wide, a page 300 wide gives x 150 and a page 700 wide gives x 8.
    const qreal x = std::max(kPageMargin, (width() - shown.width()) / 2);
    const qreal y = std::max(kPageMargin, (height() - shown.height()) / 2);
    return QRectF(QPointF(x, y), shown);
}

void PDFPageCanvas::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window).darker(112));
    QRectF page = pageRect();
    if (page.isEmpty()) return;
    const bool horizontal = view_->direction_ == PDFDisplayDirection::horizontal;
    page.translate(horizontal ? view_->dragOffset_ : 0, horizontal ? 0 : view_->dragOffset_);

    // A soft shadow under the sheet.
    painter.setRenderHint(QPainter::Antialiasing);
    // Three rounded rects, each shifted one point down, overlap so that their light fills add up
    // darkest nearest the sheet.
    for (int i = 3; i >= 1; --i) {
        QPainterPath shadow;
        shadow.addRoundedRect(page.adjusted(-i, -i + 1, i, i + 1), i, i);
        painter.fillPath(shadow, QColor(0, 0, 0, 18));
    }
    const QImage image = view_->pageImage();
    // White paper shows while the page is unanswered and when it was answered without a picture.
    // Only the second case is reported, with an empty size.
    if (image.isNull()) {
        painter.fillRect(page, Qt::white);
        if (view_->isCurrentPageAnswered()) Q_EMIT view_->pagePainted(view_->current_, QSize());
        return;
    }
    painter.drawImage(page, image);
    Q_EMIT view_->pagePainted(view_->current_, image.size());
}
