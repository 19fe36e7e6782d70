/*
 * Lays contacts out as a table in a PDF. createPDF splits the contacts into page-sized chunks. For
 * each page it draws the header rules, then the capitalised titles, then each contact's row with
 * its cell rules and bottom line. Every distance is a multiple of the unit u (defaultOffset): the
 * header band runs from u to 3u, rows are 3u tall starting at 3u, and the three columns share the
 * width between margins of u.
 */
#include "conversions/ContactsToPDFCreator.h"

#include <QPainter>

#include "platform/foundation/Chunked.h"
#include "platform/media/PDFTextDrawing.h"
#include "platform/media/UIGraphicsPDFRenderer.h"

namespace {

const QRectF kPageRect(0, 0, 612, 792);
constexpr int kColumns = 3;

// Every blank-separated word with an upper-case first letter and the rest in lower case.
QString capitalized(const QString& text) {
    QString result = text.toLower();
    bool wordStart = true;
    for (QChar& c : result) {
        if (c.isSpace()) {
            wordStart = true;
        } else if (wordStart) {
            c = c.toUpper();
            wordStart = false;
        }
    }
    return result;
}

void setLineWidth(QPainter& painter, qreal width) {
    QPen pen(Qt::black, width);
    // Flat caps end each rule exactly at its endpoints, so rule ends do not overshoot the table's
    // corners.
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
}

}  // namespace

ContactsToPDFCreator::ContactsToPDFCreator(qreal defaultOffset, QStringList tableDataHeaderTitles,
                                           QList<std::shared_ptr<PhoneContact>> tableDataItems)
    : defaultOffset(defaultOffset),
      tableDataHeaderTitles(std::move(tableDataHeaderTitles)),
      tableDataItems(std::move(tableDataItems)) {}

int ContactsToPDFCreator::rowsPerPage(const QRectF& pageRect) const {
    // The header takes the first 3u and each row takes 3u. With u = 20 on the 792-point page: (792
    // - 60) / 60 = 12.2, truncated to 12 rows.
    return int((pageRect.height() - 3 * defaultOffset) / (3 * defaultOffset));
}

qreal ContactsToPDFCreator::columnWidth(const QRectF& pageRect) const {
    // With u = 20: (612 - 40) / 3 ≈ 190.67 points per column.
    return (pageRect.width() - 2 * defaultOffset) / kColumns;
}

QByteArray ContactsToPDFCreator::createPDF() const {
    const UIGraphicsPDFRenderer renderer(kPageRect);
    const auto pages = chunked(tableDataItems, rowsPerPage(kPageRect));
    return renderer.PDFDataWithActions([&](UIGraphicsPDFRendererContext& context) {
        for (const auto& contacts : pages) {
            context.beginPage();
            QPainter& page = *context.cgContext();
            drawTableHeaderRect(page, kPageRect);
            drawTableHeaderTitles(page, tableDataHeaderTitles, kPageRect);
            drawTableContent(page, kPageRect, contacts);
        }
    });
}

void ContactsToPDFCreator::drawTableHeaderRect(QPainter& drawContext, const QRectF& pageRect) const {
    const qreal u = defaultOffset;
    const qreal right = pageRect.width() - u;
    drawContext.save();
    // Thick rules at u and 3u bound the header band; thinner vertical rules at the column edges
    // join them.
    setLineWidth(drawContext, 3);
    drawContext.drawLine(QPointF(u, u), QPointF(right, u));
    drawContext.drawLine(QPointF(u, 3 * u), QPointF(right, 3 * u));
    setLineWidth(drawContext, 2);
    // k runs up to kColumns inclusive because three columns have four edges.
    for (int k = 0; k <= kColumns; ++k) {
        const qreal x = u + k * columnWidth(pageRect);
        drawContext.drawLine(QPointF(x, u), QPointF(x, 3 * u));
    }
    drawContext.restore();
}

void ContactsToPDFCreator::drawTableHeaderTitles(QPainter& drawContext, const QStringList& titles,
                                                 const QRectF& pageRect) const {
    const qreal u = defaultOffset;
    const qreal width = columnWidth(pageRect);
    const QFont font = systemFontOfSize(16, QFont::Medium);
    for (int i = 0; i < titles.size(); ++i) {
        // Each title is centred horizontally in its column, in a box running from 1.5u down to
        // 3.5u.
        drawTextInRect(drawContext, capitalized(titles[i]), QRectF(u + i * width, 1.5 * u, width, 2 * u), font,
                       Qt::AlignHCenter);
    }
}

void ContactsToPDFCreator::drawTableContent(QPainter& drawContext, const QRectF& pageRect,
                                            const QList<std::shared_ptr<PhoneContact>>& contacts) const {
    const qreal u = defaultOffset;
    const qreal width = columnWidth(pageRect);
    const qreal right = pageRect.width() - u;
    drawContext.save();
    setLineWidth(drawContext, 1);
    for (int r = 0; r < contacts.size(); ++r) {
        const PhoneContact& contact = *contacts[r];
        // Row r spans top to top + 3u; with u = 20, row 0 spans 60 to 120 and row 1 spans 120 to
        // 180.
        const qreal top = 3 * u + 3 * u * r;
        const QFont font = systemFontOfSize(13);
        // A missing name gives an empty cell; several numbers or addresses are stacked one per
        // line.
        const QStringList columns{contact.name.value_or(QString()), contact.phoneNumber.join(u'\n'),
                                  contact.email.join(u'\n')};
        for (int i = 0; i < kColumns; ++i) {
            drawTextInRect(drawContext, columns[i], QRectF(u + i * width, top + u, width, 3 * u), font,
                           Qt::AlignHCenter);
        }
        for (int k = 0; k <= kColumns; ++k) {
            const qreal x = u + k * width;
            drawContext.drawLine(QPointF(x, top), QPointF(x, top + 3 * u));
        }
        // Each row draws only its bottom rule; its top edge is the previous row's bottom rule or
        // the header's rule at 3u.
        drawContext.drawLine(QPointF(u, top + 3 * u), QPointF(right, top + 3 * u));
    }
    drawContext.restore();
}
