/*
 * Shows one page of a PDFDocument at a time, with current_ as its index. applyLayout sizes the
 * inner canvas and, through updateDrawings, asks a PDFPageDrawer for pictures of that page and its
 * neighbours; takeDrawing stores the replies that PDFPageCanvas paints. Keys, and the mouse and
 * wheel events filtered from the canvas and viewport, turn pages through showPage. showPage
 * records history and may slide the page in by animating dragOffset_.
 */
#include "platform/pdfview/PDFView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFPageDrawer.h"
#include "platform/pdfview/PDFPageCanvas.h"
#include "platform/ui/UIView.h"

namespace {
constexpr qreal kZoomStep = 1.25;
constexpr qreal kMaxScale = 8.0;
// Room around the page when it is fitted, in points on each side.
constexpr qreal kFitMargin = 8;
// A drag longer than this (points) turns the page.
constexpr qreal kTurnDistance = 60;
// What one notch of a mouse wheel reports (eighths of a degree), and the touchpad scroll, in
// points, that counts as the same.
constexpr int kWheelNotch = 120;
// A touchpad scroll of 60 pixels turns one page, while a mouse wheel needs 120 eighths of a
// degree.
constexpr int kSwipeNotch = 60;

// How far a wheel event moves towards the next page (negative: the previous one), in the units
// of its kind: down and right lead on, up and left back. The larger axis decides.
int wheelTravel(const QWheelEvent& wheel) {
    // Touchpad events carry a pixelDelta and use it; a plain wheel reports only angleDelta. The
    // sign is flipped because Qt reports scrolling down as negative y, so one notch down,
    // angleDelta (0, -120), gives +120.
    const QPoint delta = wheel.pixelDelta().isNull() ? wheel.angleDelta() : wheel.pixelDelta();
    return -(std::abs(delta.y()) >= std::abs(delta.x()) ? delta.y() : delta.x());
}
}  // namespace

PDFView::PDFView(QWidget* parent)
    : QWidget(parent), scrollArea_(new QScrollArea(this)), canvas_(new PDFPageCanvas(this)) {
    setAccessibleName(QStringLiteral("Document pages"));
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollArea_);
    scrollArea_->setObjectName(QStringLiteral("pdfScrollView"));
    scrollArea_->setFrameShape(QFrame::NoFrame);
    // The canvas keeps the size applyLayout gives it, so scroll bars appear only for a page larger
    // than the viewport.
    scrollArea_->setWidgetResizable(false);
    scrollArea_->setAlignment(Qt::AlignCenter);
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    scrollArea_->setWidget(canvas_);
    // Mouse and wheel events on the page, and resizes of the viewport, are all handled in
    // eventFilter.
    canvas_->installEventFilter(this);
    scrollArea_->viewport()->installEventFilter(this);
}

PDFView::~PDFView() = default;

void PDFView::setDocument(std::shared_ptr<PDFDocument> document) {
    document_ = std::move(document);
    back_.clear();
    forward_.clear();
    current_ = pageCount() > 0 ? 0 : -1;
    // The drawer is renewed before applyLayout so that the drawings applyLayout requests come from
    // the new document.
    renewDrawer();
    applyLayout();
    Q_EMIT documentChanged();
    Q_EMIT pageChanged();
}

void PDFView::setDisplayDirection(PDFDisplayDirection direction) {
    direction_ = direction;
}

void PDFView::usePageViewController(bool enable, const QVariantMap& viewOptions) {
    Q_UNUSED(viewOptions);
    // The options are ignored. Enabling only lets showPage animate turns.
    pageTurning_ = enable;
}

// --- Scale -------------------------------------------------------------------------------------

void PDFView::setAutoScales(bool autoScales) {
    autoScales_ = autoScales;
    applyLayout();
}

void PDFView::setScaleFactor(qreal scale) {
    autoScales_ = false;
    // The bounds depend on the current page's fit scale, so the same request can clamp differently
    // on another page or at another viewport size.
    scale_ = std::clamp(scale, minScaleFactor(), maxScaleFactor());
    applyLayout();
}

qreal PDFView::scaleFactorForSizeToFit() const {
    return scaleToFit(pageSizeInPoints());
}

qreal PDFView::scaleToFit(const QSizeF& page) const {
    const QSize area = scrollArea_->viewport()->size();
    if (page.isEmpty() || area.isEmpty()) return 1.0;
    // The margins take 8 points on each side. Example: a 600x800 viewport and a 612x792 page give
    // (600-16)/612 ≈ 0.954 against (800-16)/792 ≈ 0.99, so the fit scale is 0.954.
    const qreal fit =
        std::min((area.width() - 2 * kFitMargin) / page.width(), (area.height() - 2 * kFitMargin) / page.height());
    // This keeps the scale positive when the viewport is smaller than its margins.
    return std::max(fit, 0.01);
}

qreal PDFView::minScaleFactor() const {
    // The fit scale stays reachable even when it is below 0.25.
    return std::min(scaleFactorForSizeToFit(), 0.25);
}

qreal PDFView::maxScaleFactor() const {
    return std::max(scaleFactorForSizeToFit(), kMaxScale);
}

bool PDFView::canZoomIn() const {
    // This checks the stepped scale, so zooming stops before a step that would be clamped. At a
    // scale of 7, 8.75 exceeds 8 and the answer is false.
    return current_ >= 0 && scale_ * kZoomStep <= maxScaleFactor();
}

bool PDFView::canZoomOut() const {
    return current_ >= 0 && scale_ / kZoomStep >= minScaleFactor();
}

void PDFView::zoomIn() {
    if (canZoomIn()) setScaleFactor(scale_ * kZoomStep);
}

void PDFView::zoomOut() {
    if (canZoomOut()) setScaleFactor(scale_ / kZoomStep);
}

// --- Pages -------------------------------------------------------------------------------------

int PDFView::pageCount() const {
    return document_ ? document_->pageCount() : 0;
}

std::shared_ptr<PDFPage> PDFView::currentPage() const {
    return current_ >= 0 && document_ ? document_->pageAtIndex(current_) : nullptr;
}

QList<std::shared_ptr<PDFPage>> PDFView::visiblePages() const {
    if (auto page = currentPage()) return {page};
    return {};
}

void PDFView::goToPage(const PDFPage& page) {
    if (!document_) return;
    const int index = document_->indexForPage(page);
    if (index >= 0) showPage(index, true);
}

bool PDFView::canGoToFirstPage() const {
    return current_ > 0;
}

void PDFView::goToFirstPage() {
    // A turn direction of -1 slides the page in from the left or top, and +1 from the right or
    // bottom.
    if (canGoToFirstPage()) showPage(0, true, -1);
}

bool PDFView::canGoToLastPage() const {
    return current_ >= 0 && current_ < pageCount() - 1;
}

void PDFView::goToLastPage() {
    if (canGoToLastPage()) showPage(pageCount() - 1, true, 1);
}

bool PDFView::canGoToNextPage() const {
    return canGoToLastPage();
}

void PDFView::goToNextPage() {
    if (canGoToNextPage()) showPage(current_ + 1, true, 1);
}

bool PDFView::canGoToPreviousPage() const {
    return canGoToFirstPage();
}

void PDFView::goToPreviousPage() {
    if (canGoToPreviousPage()) showPage(current_ - 1, true, -1);
}

bool PDFView::canGoBack() const {
    return hasDestination(back_);
}

void PDFView::goBack() {
    walkHistory(back_, forward_);
}

bool PDFView::canGoForward() const {
    return hasDestination(forward_);
}

void PDFView::goForward() {
    walkHistory(forward_, back_);
}

bool PDFView::hasDestination(const QList<int>& history) const {
    // Entries beyond the page count, or naming the current page, do not count; walkHistory would
    // skip exactly these.
    return std::any_of(history.cbegin(), history.cend(), [this](int i) { return i < pageCount() && i != current_; });
}

void PDFView::walkHistory(QList<int>& from, QList<int>& to) {
    // Entries that no longer name another page (pages were removed) are skipped.
    while (!from.isEmpty()) {
        // Entries are popped even when skipped, so stale ones are dropped for good.
        const int index = from.takeLast();
        if (index >= pageCount() || index == current_) continue;
        to.append(current_);
        // recordHistory is false because the move was already recorded in the opposite list.
        // Example: with back_ [0, 3] on page 3, the code pops 3 (the current page), then 0;
        // forward_ gets 3 and page 0 slides in.
        showPage(index, false, index < current_ ? -1 : 1);
        return;
    }
}

void PDFView::layoutDocumentView() {
    const int count = pageCount();
    const int before = current_;
    // This keeps the index in range after pages are removed. On page 9 of a document that now has
    // 5 pages, the index becomes 4.
    current_ = count == 0 ? -1 : std::clamp(current_, 0, count - 1);
    // Pictures are keyed by index, and an index may now name another page, so all pictures go
    // along with the old drawer.
    renewDrawer();
    applyLayout();
    if (current_ != before) Q_EMIT pageChanged();
}

void PDFView::showPage(int index, bool recordHistory, int turnDirection) {
    // Rejecting the current index means a move never records the page it stays on.
    if (index < 0 || index >= pageCount() || index == current_) return;
    if (recordHistory && current_ >= 0) {
        back_.append(current_);
        forward_.clear();
    }
    current_ = index;
    applyLayout();
    Q_EMIT pageChanged();
    // The state changes at once; the new page then slides in from the side it was turned from.
    const qreal extent = direction_ == PDFDisplayDirection::horizontal ? width() : height();
    // Adding the drag offset lets a released drag carry on from where it was. With a width of 800,
    // a forward turn and the page dragged to -100, the slide starts at 700.
    const qreal start = turnDirection * extent + dragOffset_;
    if (!pageTurning_ || turnDirection == 0 || !View::areAnimationsEnabled() || !isVisible()) {
        dragOffset_ = 0;
        canvas_->update();
        return;
    }
    slide(start, 0);
}

void PDFView::slide(qreal from, qreal to) {
    // Only one slide runs at a time. The previous one is stopped, deletes itself, and the QPointer
    // slide_ clears.
    if (slide_) slide_->stop();
    auto* animation = new QVariantAnimation(this);
    slide_ = animation;
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(120);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        dragOffset_ = value.toReal();
        canvas_->update();
    });
    connect(animation, &QVariantAnimation::finished, this, [this, to] {
        dragOffset_ = to;
        canvas_->update();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// --- Layout and drawing ------------------------------------------------------------------------

QSizeF PDFView::pageSizeInPoints() const {
    return pageSizeInPoints(current_);
}

QSizeF PDFView::pageSizeInPoints(int index) const {
    const auto page = index >= 0 && document_ ? document_->pageAtIndex(index) : nullptr;
    if (!page) return {};
    const QSizeF size = page->boundsForBox(PDFDisplayBox::cropBox).size();
    // The crop box is in user space, and a quarter turn swaps its sides: a 612x792 page rotated by
    // 90 or 270 gives 792x612.
    return page->rotation() % 180 == 0 ? size : size.transposed();
}

void PDFView::applyLayout() {
    const qreal before = scale_;
    // The scale is recomputed on every layout, including each viewport resize, so an auto-scaled
    // page follows the view.
    if (autoScales_) scale_ = scaleFactorForSizeToFit();
    const QSizeF page = pageSizeInPoints() * scale_;
    const QSize area = scrollArea_->viewport()->size();
    // A page that fits (to rounding) never makes the canvas larger than the visible area.
    const auto extent = [](int visible, qreal needed) {
        // Within half a pixel of the viewport, the canvas takes its exact size so that rounding
        // adds no scroll bar. With 600 visible, needing 600.3 gives 600 and needing 700.2 gives
        // 701.
        return needed <= visible + 0.5 ? visible : int(std::ceil(needed));
    };
    const QSize canvas(extent(area.width(), page.width() + 2 * kFitMargin),
                       extent(area.height(), page.height() + 2 * kFitMargin));
    canvas_->resize(canvas);
    canvas_->update();
    // This runs after the resize, once scale_ is final, because the requested pixel sizes are
    // derived from it.
    updateDrawings();
    updateAccessibleDescription();
    if (!qFuzzyCompare(before, scale_)) Q_EMIT scaleChanged();
}

void PDFView::updateAccessibleDescription() {
    setAccessibleDescription(current_ >= 0 ? QStringLiteral("Page %1 of %2").arg(current_ + 1).arg(pageCount())
                                           : QString());
}

QSize PDFView::pixelSizeOfPage(int index) const {
    const QSizeF points = pageSizeInPoints(index);
    // Under autoScales a neighbour would be shown at its own fit scale, so it is drawn at that
    // scale; otherwise every page uses scale_. Example: 612x792 at 1.0 with a device pixel ratio
    // of 2 gives 1224x1584.
    const qreal scale = index == current_ || !autoScales_ ? scale_ : scaleToFit(points);
    return (points * scale * devicePixelRatioF()).toSize();
}

void PDFView::renewDrawer() {
    // Pending tickets are cancelled while the old drawer still exists.
    dropRendering();
    drawer_.reset();
    if (document_ && pageCount() > 0) drawer_ = std::make_unique<PDFPageDrawer>(*document_);
}

void PDFView::updateDrawings() {
    if (!drawer_ || current_ < 0) {
        dropRendering();
        return;
    }
    // The shown page first, then its neighbours, so that a turn shows at once.
    const std::pair<int, PDFPageDrawer::Priority> wanted[] = {{current_, PDFPageDrawer::Priority::shown},
                                                              {current_ + 1, PDFPageDrawer::Priority::ahead},
                                                              {current_ - 1, PDFPageDrawer::Priority::ahead}};
    // Maps each wanted index to its pixel size. Indices past either end of the document are left
    // out.
    QHash<int, QSize> sizes;
    for (const auto& [index, priority] : wanted) {
        if (index >= 0 && index < pageCount()) sizes.insert(index, pixelSizeOfPage(index));
    }
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        // A picture stays only if its page is still wanted at the same size. A missing key gives
        // an invalid QSize, which never equals a stored size because empty sizes are never
        // requested.
        if (sizes.value(it.key()) == it->size) {
            ++it;
            continue;
        }
        if (it->ticket != 0) drawer_->cancel(it->ticket);
        it = pictures_.erase(it);
    }
    for (const auto& [index, priority] : wanted) {
        const QSize size = sizes.value(index);
        // Pages already kept or already requested are not asked for again.
        if (size.isEmpty() || pictures_.contains(index)) continue;
        const int page = index;
        // The callback carries the page and size it asked for, so takeDrawing can ignore a reply
        // that no longer matches.
        const quint64 ticket =
            drawer_->draw({page, size, PDFDisplayBox::cropBox, PDFPageDrawingRequest::Kind::exact}, priority, this,
                          [this, page, size](const PDFPageDrawingResult& result) { takeDrawing(page, size, result); });
        pictures_.insert(index, Picture{size, QImage(), ticket});
    }
}

void PDFView::takeDrawing(int index, const QSize& size, const PDFPageDrawingResult& result) {
    const auto it = pictures_.find(index);
    // Replies are ignored when their picture was dropped, was requested again at another size, or
    // was already answered.
    if (it == pictures_.end() || it->size != size || it->ticket == 0) return;
    // A ticket of 0 marks the picture as answered even when result.image is null, so the canvas
    // stops waiting and paints white paper.
    it->ticket = 0;
    // A page that cannot be drawn, or only beyond the budget, stays blank paper.
    it->image = result.image;
    if (index == current_) canvas_->update();
}

QImage PDFView::pageImage() const {
    return isCurrentPageAnswered() ? pictures_.value(current_).image : QImage();
}

bool PDFView::isCurrentPageAnswered() const {
    const auto it = pictures_.constFind(current_);
    // The size check rejects a picture made for an earlier scale or viewport size.
    return it != pictures_.cend() && it->ticket == 0 && it->size == pixelSizeOfPage(current_);
}

void PDFView::dropRendering() {
    if (drawer_) {
        for (const Picture& picture : std::as_const(pictures_)) {
            if (picture.ticket != 0) drawer_->cancel(picture.ticket);
        }
    }
    pictures_.clear();
}

// --- Geometry ----------------------------------------------------------------------------------

QRectF PDFView::currentPageFrame() const {
    const QRectF page = canvas_->pageRect();
    if (page.isEmpty()) return {};
    // mapTo works on integer points, so the fraction lost to rounding is added back. A top left of
    // (8.25, 20.4) maps through (8, 20), then has (0.25, 0.4) added.
    return QRectF(canvas_->mapTo(this, page.topLeft().toPoint()) + (page.topLeft() - page.topLeft().toPoint()),
                  page.size());
}

QTransform PDFView::pageToViewTransform() const {
    const auto page = currentPage();
    const QRectF frame = currentPageFrame();
    if (!page || frame.isEmpty()) return {};
    const QRectF crop = page->boundsForBox(PDFDisplayBox::cropBox);
    // User space to the unrotated page with its origin at the top left.
    const QTransform flip(1, 0, 0, -1, -crop.left(), crop.bottom());
    QTransform turn;
    const qreal w = crop.width();
    const qreal h = crop.height();
    switch (page->rotation()) {
    // This is a clockwise quarter turn of the w by h page: (x, y) goes to (h - y, x). The page's
    // top-left corner lands at the top right of the turned page, which is h wide.
    case 90: turn = QTransform(0, 1, -1, 0, h, 0); break;
    case 180: turn = QTransform(-1, 0, 0, -1, w, h); break;
    case 270: turn = QTransform(0, -1, 1, 0, 0, w); break;
    default: break;
    }
    const QTransform place =
        QTransform::fromScale(scale_, scale_) * QTransform::fromTranslate(frame.left(), frame.top());
    // QTransform products apply from left to right: flip, then turn, then scale, then move to the
    // frame.
    return flip * turn * place;
}

QPointF PDFView::convertPointToPage(const QPointF& viewPoint) const {
    return pageToViewTransform().inverted().map(viewPoint);
}

QPointF PDFView::convertPointFromPage(const QPointF& pagePoint) const {
    return pageToViewTransform().map(pagePoint);
}

// --- Input -------------------------------------------------------------------------------------

void PDFView::keyPressEvent(QKeyEvent* event) {
    const bool horizontal = direction_ == PDFDisplayDirection::horizontal;
    // Arrow keys turn pages only along the display direction. Keys not handled here reach QWidget,
    // which passes them on to the parent.
    switch (event->key()) {
    case Qt::Key_Right:
        if (horizontal) {
            goToNextPage();
            return;
        }
        break;
    case Qt::Key_Left:
        if (horizontal) {
            goToPreviousPage();
            return;
        }
        break;
    case Qt::Key_Down:
        if (!horizontal) {
            goToNextPage();
            return;
        }
        break;
    case Qt::Key_Up:
        if (!horizontal) {
            goToPreviousPage();
            return;
        }
        break;
    case Qt::Key_PageDown: goToNextPage(); return;
    case Qt::Key_PageUp: goToPreviousPage(); return;
    case Qt::Key_Home: goToFirstPage(); return;
    case Qt::Key_End: goToLastPage(); return;
    case Qt::Key_Plus: zoomIn(); return;
    case Qt::Key_Minus: zoomOut(); return;
    default: break;
    }
    QWidget::keyPressEvent(event);
}

bool PDFView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != canvas_ && watched != scrollArea_->viewport()) return QWidget::eventFilter(watched, event);
    const bool horizontal = direction_ == PDFDisplayDirection::horizontal;
    // Dragging turns pages while the page fits the view; a larger page scrolls instead.
    const bool fits = scale_ <= scaleFactorForSizeToFit() + 1e-6;
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == scrollArea_->viewport()) applyLayout();
        break;
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Clicking the page gives the view focus, so the page keys work afterwards.
        setFocus(Qt::MouseFocusReason);
        // Other buttons, a page larger than the view and an empty view all fall through to the
        // scroll area.
        if (mouse->button() != Qt::LeftButton || !fits || current_ < 0) break;
        dragging_ = true;
        dragStart_ = mouse->globalPosition();
        return true;
    }
    case QEvent::MouseMove: {
        if (!dragging_) break;
        // Global positions are used so the offset is the same whichever watched widget delivered
        // the move.
        const QPointF moved = static_cast<QMouseEvent*>(event)->globalPosition() - dragStart_;
        dragOffset_ = horizontal ? moved.x() : moved.y();
        canvas_->update();
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!dragging_) break;
        dragging_ = false;
        finishDrag();
        return true;
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // Ctrl+wheel zooms one step per event, whatever the size of its delta, and is consumed
        // even when no step is possible.
        if (wheel->modifiers() & Qt::ControlModifier) {
            if (wheel->angleDelta().y() > 0)
                zoomIn();
            else if (wheel->angleDelta().y() < 0)
                zoomOut();
            return true;
        }
        if (!fits || current_ < 0) break;  // a page larger than the view scrolls
        turnByWheel(*wheel);
        return true;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void PDFView::turnByWheel(const QWheelEvent& wheel) {
    const bool touchpad = !wheel.pixelDelta().isNull();
    const int notch = touchpad ? kSwipeNotch : kWheelNotch;
    const int travel = wheelTravel(wheel);
    // A new gesture, or one turning back, starts counting afresh.
    if (wheel.phase() == Qt::ScrollBegin || (travel > 0) != (wheelTravel_ > 0)) wheelTravel_ = 0;
    wheelTravel_ += travel;
    // Turns one page per whole notch and keeps the remainder. Two touchpad moves of 40 make 80,
    // which turns one page and leaves 20; one mouse notch of 120 turns exactly one page.
    while (std::abs(wheelTravel_) >= notch) {
        const bool forward = wheelTravel_ > 0;
        wheelTravel_ -= forward ? notch : -notch;
        if (forward)
            goToNextPage();
        else
            goToPreviousPage();
    }
}

void PDFView::finishDrag() {
    const qreal offset = dragOffset_;
    // A drag up or left (a negative offset) past 60 points turns forward, and a drag down or right
    // turns back. Past the last or first page the page only springs back.
    const bool forward = offset < -kTurnDistance && canGoToNextPage();
    const bool backward = offset > kTurnDistance && canGoToPreviousPage();
    if (forward || backward) {
        showPage(current_ + (forward ? 1 : -1), true, forward ? 1 : -1);
        return;
    }
    if (!View::areAnimationsEnabled() || !isVisible()) {
        dragOffset_ = 0;
        canvas_->update();
        return;
    }
    slide(offset, 0);
}
