#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPdfDocument>
#include <memory>

class QThread;
struct PDFDrawingSource;

// Draws the pages of one document with QtPdf. Made and used on one thread.
class PDFRenderer {
public:
    // Over a document's drawing source: its file read on demand, or its bytes. A file another
    // program changed since it was opened draws nothing.
    explicit PDFRenderer(const PDFDrawingSource& source);
    PDFRenderer(const PDFRenderer&) = delete;
    PDFRenderer& operator=(const PDFRenderer&) = delete;

    bool isReady() const;
    int pageCount() const;
    QThread* thread() const;

    // The whole visible page (its crop box, rotation applied) stretched to `size`, on white. Null
    // for a size beyond maximumRenderPixels and for the source's page not to draw.
    QImage render(int pageIndex, const QSize& size);

private:
    void load(const QString& password);

    int pageNotToDraw_ = -1;
    QByteArray bytes_;
    std::unique_ptr<QIODevice> device_;
    QPdfDocument document_;
};
