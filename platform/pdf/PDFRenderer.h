#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPdfDocument>

class QThread;

// Draws the pages of one serialised document with QtPdf. Made and used on one thread.
class PDFRenderer {
public:
    PDFRenderer(QByteArray bytes, const QString& password);
    PDFRenderer(const PDFRenderer&) = delete;
    PDFRenderer& operator=(const PDFRenderer&) = delete;

    bool isReady() const;
    int pageCount() const;
    QThread* thread() const;

    // The whole visible page (its crop box, rotation applied) stretched to `size`, on white. Null
    // for a size beyond maximumRenderPixels.
    QImage render(int pageIndex, const QSize& size);

private:
    QByteArray bytes_;
    QBuffer buffer_;
    QPdfDocument document_;
};
