#pragma once

#include "platform/pdfview/PDFView.h"

// The preview's page view: a PDFView that never zooms in beyond fitting the page.
class CustomPDFView : public PDFView {
    Q_OBJECT

public:
    explicit CustomPDFView(QWidget* parent = nullptr) : PDFView(parent) {}

    bool canZoomIn() const override { return false; }
};
