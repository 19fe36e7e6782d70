#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QPolygonF>
#include <QWidget>

class PDFView;

// The drawing layer of the markup editor, laid over a PDFView: strokes are drawn with the
// pointer on the page shown and kept in the page's own coordinates (PDF user space), so they
// stay on the page at every scale and are saved as they are.
//
// While drawing is off, the layer lets the pointer through to the view (pages can be turned).
class MarkupCanvas : public QWidget {
    Q_OBJECT

public:
    enum class Tool { pen, highlighter, eraser };

    struct Stroke {
        int pageIndex = -1;
        QColor color;
        qreal lineWidth = 0;  // points
        QPolygonF points;     // page user space
    };

    explicit MarkupCanvas(PDFView* view);

    bool isDrawingEnabled() const { return drawing_; }
    void setDrawingEnabled(bool enabled);
    Tool tool() const { return tool_; }
    void setTool(Tool tool) { tool_ = tool; }
    // The pen's colour; the highlighter always draws translucent yellow.
    QColor penColor() const { return penColor_; }
    void setPenColor(const QColor& color) { penColor_ = color; }

    const QList<Stroke>& strokes() const { return strokes_; }
    bool hasStrokes() const { return !strokes_.isEmpty(); }
    // The strokes of each page, grouped by colour and width: one ink annotation each.
    QMap<int, QList<QList<Stroke>>> strokesByPage() const;

    bool canUndo() const { return !undo_.isEmpty(); }
    void undo();
    void clear();

Q_SIGNALS:
    void strokesChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void remember();
    // Removes the strokes of the shown page that pass within reach of point (view coordinates).
    bool eraseAt(const QPointF& point);

    PDFView* view_;
    bool drawing_ = false;
    Tool tool_ = Tool::pen;
    QColor penColor_ = QColor(20, 20, 20);
    QList<Stroke> strokes_;
    QList<QList<Stroke>> undo_;
    bool inStroke_ = false;
    bool erasedInGesture_ = false;
};
