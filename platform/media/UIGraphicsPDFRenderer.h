#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>

#include "platform/pdf/PDFDocument.h"

class QPainter;
class QPdfWriter;

// How a renderer writes its documents: the document information entries it sets (none by
// default).
struct UIGraphicsPDFRendererFormat {
    QList<QPair<PDFDocumentAttribute, QString>> documentInfo;
};

// The drawing state of one rendering: pages are begun on it and drawn through its painter.
class UIGraphicsPDFRendererContext {
public:
    // Starts a new page of the renderer's bounds with a fresh drawing state.
    void beginPage();
    // The current page's painter: one unit per point, origin at the page's top-left corner, y
    // growing downwards. Null before the first page is begun.
    QPainter* cgContext() const { return pageStarted_ ? painter_.get() : nullptr; }
    QRectF pdfContextBounds() const { return bounds_; }

private:
    friend class UIGraphicsPDFRenderer;
    UIGraphicsPDFRendererContext(QPdfWriter& writer, const QRectF& bounds);
    ~UIGraphicsPDFRendererContext();

    QPdfWriter& writer_;
    QRectF bounds_;
    std::unique_ptr<QPainter> painter_;
    bool pageStarted_ = false;
};

// Draws new PDF documents in memory, every page of the same size.
class UIGraphicsPDFRenderer {
public:
    explicit UIGraphicsPDFRenderer(const QRectF& bounds, UIGraphicsPDFRendererFormat format = {});

    // Runs actions, which begins pages and draws them, and gives the document's bytes. When no
    // page is begun they are a valid document without pages.
    QByteArray PDFDataWithActions(const std::function<void(UIGraphicsPDFRendererContext& context)>& actions) const;

private:
    QRectF bounds_;
    UIGraphicsPDFRendererFormat format_;
};
