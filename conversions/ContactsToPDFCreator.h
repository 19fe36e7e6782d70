#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QStringList>
#include <memory>

#include "conversions/PhoneContact.h"

class QPainter;

// Draws contacts as a three-column table on US-Letter pages: a header band with the column
// titles, then one row per contact (name, phone numbers, e-mail addresses), as many rows as fit
// on a page and the rest on the next pages. The unit defaultOffset sets the margins, the header
// height and the row height.
class ContactsToPDFCreator {
public:
    ContactsToPDFCreator(qreal defaultOffset, QStringList tableDataHeaderTitles,
                         QList<std::shared_ptr<PhoneContact>> tableDataItems);

    const qreal defaultOffset;
    const QStringList tableDataHeaderTitles;
    const QList<std::shared_ptr<PhoneContact>> tableDataItems;

    // The whole document in memory: one page per group of rows, no page without contacts.
    QByteArray createPDF() const;

    void drawTableHeaderRect(QPainter& drawContext, const QRectF& pageRect) const;
    void drawTableHeaderTitles(QPainter& drawContext, const QStringList& titles, const QRectF& pageRect) const;
    void drawTableContent(QPainter& drawContext, const QRectF& pageRect,
                          const QList<std::shared_ptr<PhoneContact>>& contacts) const;

    // How many rows a page holds.
    int rowsPerPage(const QRectF& pageRect) const;

private:
    qreal columnWidth(const QRectF& pageRect) const;
};
