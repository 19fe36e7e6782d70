/*
 * Implements a collection view that creates cells and section headers only for what intersects the
 * viewport. It makes them children of the viewport and recycles those that leave sight into free
 * lists keyed by kind and reuse identifier. The data source supplies cells and headers, normally
 * through the dequeue methods, which take a pooled view or call a registered factory; views it
 * makes any other way are deleted on recycling. reloadData() drops every shown view before
 * relayout() recomputes the layout, scroll range and shown views, while scrolling only re-places
 * views.
 */
#include "platform/ui/UICollectionView.h"

#include <QAbstractButton>
#include <QScrollBar>
#include <QSet>

namespace {
// Cells use an empty kind, so a cell with the identifier "page" has the key "/page", apart from
// any supplementary view of that identifier.
QString poolKey(const QString& kind, const QString& identifier) {
    return kind + QLatin1Char('/') + identifier;
}
}  // namespace

UICollectionView::UICollectionView(QWidget* parent) : ItemScrollArea(parent), autoScrollTimer_(new QTimer(this)) {
    // About sixty steps a second while auto-scrolling runs.
    autoScrollTimer_->setInterval(16);
    connect(autoScrollTimer_, &QTimer::timeout, this, &UICollectionView::autoScrollStep);
    setObjectName(QStringLiteral("collectionView"));
    setAccessibleName(QStringLiteral("Collection"));
    setFrameShape(QFrame::NoFrame);
    // The vertical scroll bar stays hidden but still holds the scroll range and position that
    // contentOffset() and updateScrollRange() work with.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(20);
}

UICollectionView::~UICollectionView() {
    // Cells may call back into the collection view while they go; take them down first.
    for (auto& views : pool_) qDeleteAll(views);
    qDeleteAll(visible_);
    qDeleteAll(headers_);
}

void UICollectionView::setDataSource(UICollectionViewDataSource* dataSource) {
    // Both setters reload at once, so every shown cell is rebuilt against the new source or
    // delegate.
    dataSource_ = dataSource;
    reloadData();
}

void UICollectionView::setDelegate(UICollectionViewDelegate* delegate) {
    delegate_ = delegate;
    reloadData();
}

void UICollectionView::registerCell(const QString& identifier, CellFactory factory) {
    // Registering the same identifier again replaces the factory; cells the old one made stay in
    // the pool.
    cellFactories_.insert(identifier, std::move(factory));
}

void UICollectionView::registerSupplementaryView(const QString& kind, const QString& identifier,
                                                 SupplementaryFactory factory) {
    supplementaryFactories_.insert(poolKey(kind, identifier), std::move(factory));
}

UICollectionViewCell* UICollectionView::dequeueReusableCell(const QString& identifier, const IndexPath& indexPath) {
    Q_UNUSED(indexPath);
    const QString key = poolKey({}, identifier);
    auto& free = pool_[key];
    // A pooled cell is unhighlighted and sent prepareForReuse() before it goes back to the data
    // source.
    if (!free.isEmpty()) {
        auto* cell = static_cast<UICollectionViewCell*>(free.takeLast());
        cell->setHighlighted(false);
        cell->prepareForReuse();
        return cell;
    }
    const auto factory = cellFactories_.constFind(identifier);
    if (factory == cellFactories_.constEnd()) {
        // A missing registration ends the process through qFatal.
        qFatal("UICollectionView: no cell registered for the identifier \"%s\"", qPrintable(identifier));
    }
    UICollectionViewCell* cell = (*factory)(identifier);
    // The entry in poolKeys_ marks the cell as dequeued; recycle() pools only views found there.
    cell->reuseIdentifier_ = identifier;
    poolKeys_.insert(cell, key);
    return cell;
}

UICollectionReusableView* UICollectionView::dequeueReusableSupplementaryView(const QString& kind,
                                                                             const QString& identifier,
                                                                             const IndexPath& indexPath) {
    Q_UNUSED(indexPath);
    const QString key = poolKey(kind, identifier);
    auto& free = pool_[key];
    if (!free.isEmpty()) {
        UICollectionReusableView* view = free.takeLast();
        view->prepareForReuse();
        return view;
    }
    const auto factory = supplementaryFactories_.constFind(key);
    if (factory == supplementaryFactories_.constEnd()) {
        qFatal("UICollectionView: no %s view registered for the identifier \"%s\"", qPrintable(kind),
               qPrintable(identifier));
    }
    UICollectionReusableView* view = (*factory)(identifier);
    view->reuseIdentifier_ = identifier;
    poolKeys_.insert(view, key);
    return view;
}

void UICollectionView::recycle(UICollectionReusableView* view) {
    // The view stays a hidden child of the viewport while pooled; a recycled cell no longer points
    // back at the collection view.
    view->hide();
    if (auto* cell = qobject_cast<UICollectionViewCell*>(view)) cell->collectionView_ = nullptr;
    const auto key = poolKeys_.constFind(view);
    if (key == poolKeys_.constEnd()) {
        view->deleteLater();  // made by the data source without dequeuing
    } else {
        pool_[*key].append(view);
    }
}

void UICollectionView::clearVisible() {
    // Headers go too, so nothing is shown until relayout() asks the data source again.
    for (UICollectionViewCell* cell : std::as_const(visible_)) recycle(cell);
    visible_.clear();
    for (UICollectionReusableView* header : std::as_const(headers_)) recycle(header);
    headers_.clear();
}

void UICollectionView::reloadData() {
    // Any move in progress, auto-scrolling and a press end first, since the index paths they hold
    // may be stale after the reload.
    movingSource_ = movingTarget_ = IndexPath{-1, -1};
    autoScrollTimer_->stop();
    endPress();
    clearVisible();
    relayout();
}

void UICollectionView::relayout() {
    layout_.prepareLayout(this, viewport()->width());
    // A current item that went (a removed page) gives way to the last one of its section.
    const IndexPath current = currentItem();
    // E.g. a current item at row 5 of a section that now has 3 items becomes row 2; an emptied
    // section clears the current item.
    if (current.isValid() && current.row >= numberOfItemsInSection(current.section)) {
        const int count = numberOfItemsInSection(current.section);
        setCurrentItem(count > 0 ? IndexPath{current.section, count - 1} : IndexPath{-1, -1});
    }
    updateScrollRange();
    layoutCells();
}

void UICollectionView::updateScrollRange() {
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // The range is the content height rounded up, minus the viewport height, never below 0:
    // content 1000.4 high in a 600 viewport gives 0 to 401.
    bar->setRange(0, std::max(0, qCeil(contentSize().height()) - viewport()->height()));
}

QRectF UICollectionView::visibleContentRect() const {
    return QRectF(contentOffset(), QSizeF(viewport()->size()));
}

void UICollectionView::layoutHeaders(const QRectF& visible) {
    const QPointF offset = contentOffset();
    for (int s = 0; s < numberOfSections(); ++s) {
        const QRectF frame = layout_.frameForHeaderInSection(s);
        // An empty frame means the section has no header; headers out of sight go back to the
        // pool.
        const bool inSight = !frame.isEmpty() && frame.intersects(visible);
        UICollectionReusableView* header = headers_.value(s);
        if (!inSight) {
            if (header) recycle(headers_.take(s));
            continue;
        }
        if (!header) {
            if (!dataSource_) continue;
            header = dataSource_->viewForSupplementaryElementOfKind(this, UICollectionElementKindSectionHeader,
                                                                    IndexPath{s, 0});
            if (!header) continue;
            header->setParent(viewport());
            headers_.insert(s, header);
        }
        // Content coordinates become viewport coordinates by subtracting the scroll offset.
        header->setGeometry(frame.translated(-offset).toAlignedRect());
        header->show();
    }
}

void UICollectionView::layoutCells() {
    const QRectF visible = visibleContentRect();
    layoutHeaders(visible);
    const QList<IndexPath> wanted = itemsToShow(visible);
    // The set gives a hash lookup for each shown cell in the recycling pass.
    const QSet<IndexPath> wantedSet(wanted.begin(), wanted.end());
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (!wantedSet.contains(it.key())) {
            recycle(it.value());
            it = visible_.erase(it);
        } else {
            ++it;
        }
    }
    const QPointF offset = contentOffset();
    for (const IndexPath& path : wanted) {
        UICollectionViewCell* cell = visible_.value(path);
        const bool fresh = !cell;
        if (fresh) {
            // Without a data source no new cell can be made, and placing stops here.
            if (!dataSource_) break;
            cell = dataSource_->cellForItemAtIndexPath(this, path);
            // A null cell from the data source leaves that item's slot empty.
            if (!cell) continue;
            cell->collectionView_ = this;
            cell->setParent(viewport());
            visible_.insert(path, cell);
        }
        // E.g. left 10.4 and right 60.6 cover pixel columns 10 through 60, so a neighbour starting
        // at 60.6 begins at column 61.
        const QRectF frame = displayedFrame(path).translated(-offset);
        // Edges rounded to whole points, so neighbouring cells neither overlap nor leave a gap.
        cell->setGeometry(QRect(QPoint(qRound(frame.left()), qRound(frame.top())),
                                QPoint(qRound(frame.right()) - 1, qRound(frame.bottom()) - 1)));
        cell->show();
        // cellShowsNewItem() runs only when a cell is first placed for this item, after it has its
        // geometry and is visible.
        if (fresh) cellShowsNewItem(cell);
    }
    if (isMovingItem()) {
        // Raising keeps the moving cell drawn above its neighbours.
        if (UICollectionViewCell* moving = visible_.value(movingSource_)) moving->raise();
    }
    updateFocusRing();
}

UICollectionViewCell* UICollectionView::cellForItemAtIndexPath(const IndexPath& indexPath) const {
    return visible_.value(indexPath);
}

UICollectionReusableView* UICollectionView::headerForSection(int section) const {
    return headers_.value(section);
}

// A linear search over shown cells; a cell not on screen gives the invalid path {-1, -1}.
IndexPath UICollectionView::indexPathForCell(const UICollectionViewCell* cell) const {
    for (auto it = visible_.cbegin(); it != visible_.cend(); ++it) {
        if (it.value() == cell) return it.key();
    }
    return IndexPath{-1, -1};
}

IndexPath UICollectionView::indexPathForItemAtPoint(const QPointF& point) const {
    // While an item moves, a point over its shown frame gives the moving item, and any other
    // layout slot is mapped through itemInPlace().
    if (!isMovingItem()) return layout_.indexPathForItemAtPoint(point);
    if (displayedFrame(movingSource_).contains(point)) return movingSource_;
    const IndexPath place = layout_.indexPathForItemAtPoint(point);
    return place.isValid() ? itemInPlace(place) : place;
}

QList<UICollectionViewCell*> UICollectionView::visibleCells() const {
    return visible_.values();
}

QList<IndexPath> UICollectionView::indexPathsForVisibleItems() const {
    return visible_.keys();
}

void UICollectionView::tapItemAtIndexPath(const IndexPath& indexPath) {
    // Out-of-range rows and disabled selection are ignored; the current item changes before the
    // delegate is told.
    if (!allowsSelection_ || indexPath.row < 0 || indexPath.row >= numberOfItemsInSection(indexPath.section)) return;
    setCurrentItem(indexPath);
    if (delegate_) delegate_->didSelectItemAtIndexPath(this, indexPath);
}

void UICollectionView::activateItem(const IndexPath& indexPath) {
    const UICollectionViewCell* cell = cellForItemAtIndexPath(indexPath);
    QAbstractButton* control = cell ? cell->activationControl() : nullptr;
    // A visible, enabled activation control in the cell is clicked instead of a plain tap.
    if (control && control->isVisible() && control->isEnabled()) {
        control->click();
    } else {
        tapItemAtIndexPath(indexPath);
    }
}

QAbstractButton* UICollectionView::removalControlOfItem(const IndexPath& indexPath) const {
    const UICollectionViewCell* cell = cellForItemAtIndexPath(indexPath);
    QAbstractButton* control = cell ? cell->removalControl() : nullptr;
    // Null unless the cell is on screen and its removal control is visible and enabled.
    return control && control->isVisible() && control->isEnabled() ? control : nullptr;
}

bool UICollectionView::canMoveItem(const IndexPath& indexPath) const {
    auto* self = const_cast<UICollectionView*>(this);  // the data source takes the view as it is
    return dataSource_ && !isMovingItem() && indexPath.isValid() &&
           dataSource_->canMoveItemAtIndexPath(self, indexPath);
}

void UICollectionView::moveItem(const IndexPath& from, const IndexPath& to) {
    // Expects a data source. It reorders its model first, and a full reload then rebuilds every
    // cell.
    dataSource_->moveItemAtIndexPath(this, from, to);
    reloadData();
}

IndexPath UICollectionView::itemOfCell(const QWidget* cell) const {
    return indexPathForCell(qobject_cast<const UICollectionViewCell*>(cell));
}

QRectF UICollectionView::frameOfItem(const IndexPath& indexPath) const {
    return layout_.frameForItemAtIndexPath(indexPath);
}

void UICollectionView::setCellHighlighted(QWidget* cell, bool highlighted) {
    static_cast<UICollectionViewCell*>(cell)->setHighlighted(highlighted);
}

void UICollectionView::scrollToItemAtIndexPath(const IndexPath& indexPath) {
    const QRectF frame = layout_.frameForItemAtIndexPath(indexPath);
    // A null frame, meaning no such item, is ignored; an item already wholly in sight leaves the
    // offset alone.
    if (frame.isNull()) return;
    const QRectF visible = visibleContentRect();
    if (frame.top() < visible.top()) {
        setContentOffset(QPointF(0, frame.top()));
    } else if (frame.bottom() > visible.bottom()) {
        // Scrolls the least distance: an item above is aligned to the top, one below to the
        // bottom; e.g. bottom 900 in a 600-high view gives offset 300.
        setContentOffset(QPointF(0, frame.bottom() - visible.height()));
    }
}

void UICollectionView::setItemSize(const QSizeF& size) {
    layout_.setItemSize(size);
    relayout();
}

void UICollectionView::setMinimumLineSpacing(double spacing) {
    layout_.setMinimumLineSpacing(spacing);
    relayout();
}

void UICollectionView::setMinimumInteritemSpacing(double spacing) {
    layout_.setMinimumInteritemSpacing(spacing);
    relayout();
}

QRectF UICollectionView::sectionInsetRect() const {
    const QMarginsF inset = layout_.sectionInset();
    // The insets are packed into a rect: x and y hold left and top, width and height hold right
    // and bottom; setSectionInsetRect() unpacks them the same way.
    return QRectF(inset.left(), inset.top(), inset.right(), inset.bottom());
}

void UICollectionView::setSectionInsetRect(const QRectF& inset) {
    layout_.setSectionInset(QMarginsF(inset.x(), inset.y(), inset.width(), inset.height()));
    relayout();
}

void UICollectionView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A width change reflows the layout, so a resize relayouts instead of only re-placing cells.
    relayout();
}

void UICollectionView::scrollContentsBy(int, int) {
    // Scrolling keeps the layout and only changes which cells are shown and where; the deltas go
    // unused because positions come from contentOffset().
    layoutCells();
}
