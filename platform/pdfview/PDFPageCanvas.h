#pragma once

#include <QWidget>

class PDFView;

// The widget inside a PDFView's scroll area: paints the current page, centred, on the view's
// background. Internal to PDFView.
class PDFPageCanvas : public QWidget {
    Q_OBJECT

public:
    explicit PDFPageCanvas(PDFView* view);

    // Where the page is drawn, in canvas coordinates, before any drag offset.
    QRectF pageRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PDFView* view_;
};
