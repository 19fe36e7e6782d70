#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QTransform>
#include <QVariantMap>
#include <QWidget>
#include <memory>

class PDFDocument;
class PDFPage;
class PDFPageCanvas;
class PDFPageDrawer;
struct PDFPageDrawingResult;
class QScrollArea;
class QWheelEvent;
class QVariantAnimation;

// How pages are laid out: this view shows one page at a time.
enum class PDFDisplayMode { singlePage };

// The direction pages are turned in: a horizontal view turns them with sideways drags and the
// left/right arrow keys, a vertical one with up/down drags and keys.
enum class PDFDisplayDirection { vertical, horizontal };

// A page view over a PDFDocument: one page at a time inside an inner QScrollArea, the page
// scaled to fit (autoScales) or at a chosen scale, turned with a drag, the arrow and page keys,
// or the mouse wheel: each notch (or touchpad scroll of the same size) down or right shows the
// next page, up or left the previous one, while the page fits the view; a larger page scrolls.
//
// Pages are drawn by a PDFPageDrawer (a drawing helper process that keeps the document open) at
// the size they are shown: the current page, and ahead of a turn the next and previous ones; the
// window never waits for a drawing (white paper shows until the page comes), pages no longer
// near are let go, and a page that cannot be drawn within the budget stays white paper.
//
// The view does not watch its document: after pages are inserted or removed in place, call
// layoutDocumentView() (or setDocument()) so that it drops what it drew.
//
// Page moves made by the go-to operations (and by turning pages) are kept in a history that
// goBack()/goForward() walk; setDocument() clears it.
class PDFView : public QWidget {
    Q_OBJECT

public:
    explicit PDFView(QWidget* parent = nullptr);
    ~PDFView() override;

    // --- Document ------------------------------------------------------------------------------
    std::shared_ptr<PDFDocument> document() const { return document_; }
    // Shows the first page of document (null for none) and clears the history. Giving the same
    // document again also starts over at its first page.
    void setDocument(std::shared_ptr<PDFDocument> document);

    // --- Display -------------------------------------------------------------------------------
    PDFDisplayMode displayMode() const { return PDFDisplayMode::singlePage; }
    void setDisplayMode(PDFDisplayMode mode) { Q_UNUSED(mode); }
    PDFDisplayDirection displayDirection() const { return direction_; }
    void setDisplayDirection(PDFDisplayDirection direction);
    // Turned pages slide in and out (when animations are enabled).
    void usePageViewController(bool enable, const QVariantMap& viewOptions = {});
    bool isUsingPageViewController() const { return pageTurning_; }

    // --- Scale ---------------------------------------------------------------------------------
    // With autoScales the page follows the view's size, always fitting it whole.
    bool autoScales() const { return autoScales_; }
    void setAutoScales(bool autoScales);
    qreal scaleFactor() const { return scale_; }
    // Turns autoScales off; clamped to minScaleFactor()...maxScaleFactor().
    void setScaleFactor(qreal scale);
    // The scale at which the current page fits the view whole.
    qreal scaleFactorForSizeToFit() const;
    qreal minScaleFactor() const;
    qreal maxScaleFactor() const;
    virtual bool canZoomIn() const;
    virtual bool canZoomOut() const;
    // One step (x 1.25) in or out; nothing when the matching can-answer is false.
    void zoomIn();
    void zoomOut();

    // --- Pages and moving between them ---------------------------------------------------------
    // The page shown, or null without pages.
    std::shared_ptr<PDFPage> currentPage() const;
    // The pages on screen: the current one, or none.
    QList<std::shared_ptr<PDFPage>> visiblePages() const;
    // Shows the page (a page of this view's document); anything else is ignored.
    void goToPage(const PDFPage& page);
    bool canGoToFirstPage() const;
    void goToFirstPage();
    bool canGoToLastPage() const;
    void goToLastPage();
    bool canGoToNextPage() const;
    void goToNextPage();
    bool canGoToPreviousPage() const;
    void goToPreviousPage();
    bool canGoBack() const;
    void goBack();
    bool canGoForward() const;
    void goForward();

    // Re-reads the document's pages (after changes made in place), keeping the current page
    // where it still exists (else the last page), and draws afresh.
    void layoutDocumentView();

    // The scroll view holding the page.
    QScrollArea* scrollView() const { return scrollArea_; }

    // --- Geometry ------------------------------------------------------------------------------
    // Where the current page is, in this view's coordinates; empty without a page.
    QRectF currentPageFrame() const;
    // Maps the page's default user space (points, origin at the lower left) to this view's
    // coordinates for the current page, rotation applied. Identity without a page.
    QTransform pageToViewTransform() const;
    QPointF convertPointToPage(const QPointF& viewPoint) const;
    QPointF convertPointFromPage(const QPointF& pagePoint) const;

Q_SIGNALS:
    void pageChanged();
    void documentChanged();
    void scaleChanged();
    // The current page reached the screen: its drawn picture (of pixelSize), or blank paper for
    // a page that cannot be drawn within the budget (an empty size).
    void pagePainted(int pageIndex, const QSize& pixelSize);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class PDFPageCanvas;

    int pageCount() const;
    // The shown page's size in points, rotation applied; and any page's.
    QSizeF pageSizeInPoints() const;
    QSizeF pageSizeInPoints(int index) const;
    qreal scaleToFit(const QSizeF& page) const;
    void showPage(int index, bool recordHistory, int turnDirection = 0);
    bool hasDestination(const QList<int>& history) const;
    // Moves to the latest page of `from` that still exists, remembering the current one in `to`.
    void walkHistory(QList<int>& from, QList<int>& to);
    void applyLayout();
    void updateAccessibleDescription();
    // The pixels a page is drawn with at the scale it would be shown.
    QSize pixelSizeOfPage(int index) const;
    // The current page's picture, null while it is being drawn or when it cannot be.
    QImage pageImage() const;
    // Whether the drawer answered for the current page at its size (drawn or not).
    bool isCurrentPageAnswered() const;
    // A drawer for the document as it is now; what was drawn goes.
    void renewDrawer();
    // Asks for the current page and its neighbours at their sizes, lets go of the others.
    void updateDrawings();
    void takeDrawing(int index, const QSize& size, const PDFPageDrawingResult& result);
    void dropRendering();
    void finishDrag();
    // Adds a wheel or touchpad scroll to what was scrolled so far and turns a page per notch.
    void turnByWheel(const QWheelEvent& wheel);
    // Moves the shown page from one offset to another over a short animation.
    void slide(qreal from, qreal to);

    std::shared_ptr<PDFDocument> document_;
    int current_ = -1;
    QList<int> back_;
    QList<int> forward_;
    PDFDisplayDirection direction_ = PDFDisplayDirection::vertical;
    bool pageTurning_ = false;
    bool autoScales_ = false;
    qreal scale_ = 1.0;

    QScrollArea* scrollArea_;
    PDFPageCanvas* canvas_;

    // The current page and its neighbours: drawn, or being drawn (ticket not 0).
    struct Picture {
        QSize size;
        QImage image;
        quint64 ticket = 0;
    };
    std::unique_ptr<PDFPageDrawer> drawer_;
    QHash<int, Picture> pictures_;

    // Page turning by dragging.
    bool dragging_ = false;
    QPointF dragStart_;
    qreal dragOffset_ = 0;
    // Wheel travel not yet turned into a page: positive towards the next page.
    int wheelTravel_ = 0;
    QPointer<QVariantAnimation> slide_;
};
