/*
 * A transparent child widget over the PDFView that records pen, highlighter and eraser gestures as
 * strokes in page coordinates. A press starts a gesture only inside the shown page's frame, moves
 * extend it, and the release ends it and emits strokesChanged; inStroke_ ties the three together.
 * Before each gesture the whole stroke list is pushed onto the undo stack. Painting and erasing
 * map stored points to view coordinates, and the layer follows the view's size and repaints when
 * the page or scale changes.
 */
#include "platform/pdfview/MarkupCanvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "platform/pdf/PDFDocument.h"
#include "platform/pdfview/PDFView.h"

namespace {
constexpr qreal kPenWidth = 2.0;
constexpr qreal kHighlighterWidth = 14.0;
constexpr qreal kEraserReach = 10.0;
const QColor kHighlighter(255, 214, 10, 110);

// Distance from p to segment ab: p is projected onto the line and clamped to the ends. For p
// (5,5), a (0,0), b (10,0), t is 50/100 = 0.5, the nearest point is (5,0) and the distance is 5. A
// zero-length segment measures to a.
qreal distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b) {
    const QPointF ab = b - a;
    const qreal length = QPointF::dotProduct(ab, ab);
    const qreal t = length > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length, 0.0, 1.0) : 0.0;
    return QLineF(p, a + t * ab).length();
}
}  // namespace

MarkupCanvas::MarkupCanvas(PDFView* view) : QWidget(view), view_(view) {
    setObjectName(QStringLiteral("markupCanvas"));
    setAccessibleName(QStringLiteral("Drawing"));
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setAttribute(Qt::WA_NoSystemBackground);
    // Covers the whole view. eventFilter keeps it that way on resize, and raise keeps it above the
    // view's other children.
    setGeometry(view->rect());
    view->installEventFilter(this);
    connect(view, &PDFView::pageChanged, this, qOverload<>(&QWidget::update));
    connect(view, &PDFView::scaleChanged, this, qOverload<>(&QWidget::update));
    raise();
}

void MarkupCanvas::setDrawingEnabled(bool enabled) {
    drawing_ = enabled;
    setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
    setCursor(enabled ? Qt::CrossCursor : Qt::ArrowCursor);
}

QMap<int, QList<QList<MarkupCanvas::Stroke>>> MarkupCanvas::strokesByPage() const {
    QMap<int, QList<QList<Stroke>>> pages;
    for (const Stroke& stroke : strokes_) {
        QList<QList<Stroke>>& groups = pages[stroke.pageIndex];
        auto same = std::find_if(groups.begin(), groups.end(), [&stroke](const QList<Stroke>& group) {
            // A stroke joins the first group whose first stroke has the same colour and width, so
            // groups keep the order in which they first appear. For example, black pen,
            // highlighter, black pen on one page give [pen, pen] and [highlighter].
            return group.first().color == stroke.color && qFuzzyCompare(group.first().lineWidth, stroke.lineWidth);
        });
        if (same == groups.end())
            groups.append({stroke});
        else
            same->append(stroke);
    }
    return pages;
}

void MarkupCanvas::remember() {
    undo_.append(strokes_);
}

void MarkupCanvas::undo() {
    if (undo_.isEmpty()) return;
    strokes_ = undo_.takeLast();
    update();
    Q_EMIT strokesChanged();
}

void MarkupCanvas::clear() {
    strokes_.clear();
    // The undo history goes too, so clearing cannot be undone.
    undo_.clear();
    update();
    Q_EMIT strokesChanged();
}

void MarkupCanvas::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    const auto page = view_->currentPage();
    if (!page) return;
    const int index = view_->document()->indexForPage(*page);
    const QTransform toView = view_->pageToViewTransform();
    const qreal scale = view_->scaleFactor();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(view_->currentPageFrame());
    for (const Stroke& stroke : std::as_const(strokes_)) {
        if (stroke.pageIndex != index || stroke.points.isEmpty()) continue;
        // Width is in points and is scaled to the view: a 2-point pen at scale 1.5 is 3 pixels
        // wide.
        painter.setPen(QPen(stroke.color, stroke.lineWidth * scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPolygonF shown = toView.map(stroke.points);
        // A press with no move leaves one point, which a polyline would not show.
        if (shown.size() == 1)
            painter.drawPoint(shown.first());
        else
            painter.drawPolyline(shown);
    }
}

void MarkupCanvas::mousePressEvent(QMouseEvent* event) {
    const auto page = view_->currentPage();
    if (!drawing_ || event->button() != Qt::LeftButton || !page) return;
    if (!view_->currentPageFrame().contains(event->position())) return;
    if (tool_ == Tool::eraser) {
        remember();
        // The snapshot is taken before erasing; the release drops it again if the whole gesture
        // erased nothing.
        erasedInGesture_ = eraseAt(event->position());
        inStroke_ = true;
        return;
    }
    remember();
    Stroke stroke;
    stroke.pageIndex = view_->document()->indexForPage(*page);
    stroke.color = tool_ == Tool::highlighter ? kHighlighter : penColor_;
    stroke.lineWidth = tool_ == Tool::highlighter ? kHighlighterWidth : kPenWidth;
    stroke.points << view_->convertPointToPage(event->position());
    strokes_.append(stroke);
    inStroke_ = true;
    update();
}

void MarkupCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (!inStroke_) return;
    if (tool_ == Tool::eraser) {
        erasedInGesture_ |= eraseAt(event->position());
        return;
    }
    // Points outside the page are kept on its edge.
    const QRectF frame = view_->currentPageFrame();
    const QPointF inside(std::clamp(event->position().x(), frame.left(), frame.right()),
                         std::clamp(event->position().y(), frame.top(), frame.bottom()));
    strokes_.last().points << view_->convertPointToPage(inside);
    update();
}

void MarkupCanvas::mouseReleaseEvent(QMouseEvent* event) {
    Q_UNUSED(event);
    if (!inStroke_) return;
    inStroke_ = false;
    // An eraser gesture that touched nothing is no step to undo.
    if (tool_ == Tool::eraser && !erasedInGesture_) undo_.removeLast();
    // Emitted after every gesture, including one that erased nothing.
    Q_EMIT strokesChanged();
}

bool MarkupCanvas::eraseAt(const QPointF& point) {
    const auto page = view_->currentPage();
    if (!page) return false;
    const int index = view_->document()->indexForPage(*page);
    const QTransform toView = view_->pageToViewTransform();
    const auto touched = [&](const Stroke& stroke) {
        if (stroke.pageIndex != index) return false;
        const QPolygonF shown = toView.map(stroke.points);
        // Reach grows with half the shown stroke width: a 14-point highlighter at scale 1 is
        // erased within 10 + 7 = 17 pixels.
        const qreal reach = kEraserReach + stroke.lineWidth * view_->scaleFactor() / 2;
        if (shown.size() == 1) return QLineF(point, shown.first()).length() <= reach;
        for (qsizetype i = 1; i < shown.size(); ++i)
            if (distanceToSegment(point, shown[i - 1], shown[i]) <= reach) return true;
        return false;
    };
    const qsizetype removed = strokes_.removeIf(touched);
    if (removed > 0) update();
    return removed > 0;
}

bool MarkupCanvas::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ && event->type() == QEvent::Resize) {
        setGeometry(view_->rect());
        raise();
    }
    // Events are never consumed here, so the view still handles its own resize.
    return QWidget::eventFilter(watched, event);
}
