/*
 * Lays out a scrolling list of sections and rows and keeps widgets only for the rows in sight.
 * recomputeGeometry() asks the data source and delegate for counts, titles and heights and caches
 * each row's top and height in sections_. layoutCells() uses that cache and the vertical scroll
 * bar's value to pick the rows that overlap the viewport. It recycles cells that left, asks the
 * data source for cells that arrived, and places them all. Cells are kept in visible_ by index
 * path and parked in per-identifier pools by recycle(), and dequeueReusableCell() hands them out
 * again.
 */
#include "platform/ui/UITableView.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QSet>
#include <algorithm>

#include "platform/ui/Appearance.h"
#include "platform/ui/UILabel.h"

UITableView::UITableView(QWidget* parent) : ItemScrollArea(parent) {
    setObjectName(QStringLiteral("tableView"));
    setAccessibleName(QStringLiteral("Table"));
    setFrameShape(QFrame::NoFrame);
    // Both bars are hidden, but the vertical bar's value is still the scroll position that
    // layoutCells() reads.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(20);
}

UITableView::~UITableView() {
    // Cells may call back into the table while they go; take them down first.
    for (auto& cells : pool_) qDeleteAll(cells);
    qDeleteAll(visible_);
}

// Setting the data source or the delegate rebuilds at once; with a null data source the table has
// no sections.
void UITableView::setDataSource(UITableViewDataSource* dataSource) {
    dataSource_ = dataSource;
    reloadData();
}

void UITableView::setDelegate(UITableViewDelegate* delegate) {
    delegate_ = delegate;
    reloadData();
}

void UITableView::registerCell(const QString& identifier, CellFactory factory) {
    factories_.insert(identifier, std::move(factory));
}

UITableViewCell* UITableView::dequeueReusableCell(const QString& identifier, const IndexPath& indexPath) {
    Q_UNUSED(indexPath);
    return dequeueReusableCell(identifier);
}

UITableViewCell* UITableView::dequeueReusableCell(const QString& identifier) {
    // A reused cell is reset to unselected and unhighlighted before its own prepareForReuse()
    // runs.
    auto& free = pool_[identifier];
    if (!free.isEmpty()) {
        UITableViewCell* cell = free.takeLast();
        cell->setSelected(false);
        cell->setHighlighted(false);
        cell->prepareForReuse();
        return cell;
    }
    const auto factory = factories_.constFind(identifier);
    if (factory == factories_.constEnd()) {
        qFatal("UITableView: no cell registered for the identifier \"%s\"", qPrintable(identifier));
    }
    UITableViewCell* cell = (*factory)(identifier);
    // Only cells made here get a reuse identifier, and recycle() pools those and deletes the rest.
    cell->reuseIdentifier_ = identifier;
    return cell;
}

int UITableView::numberOfRowsInSection(int section) const {
    // Out-of-range sections count as empty, so callers can check a row against this without
    // checking the section first.
    if (section < 0 || section >= numberOfSections()) return 0;
    return static_cast<int>(sections_.at(static_cast<size_t>(section)).rowTops.size());
}

// Heights are baked into sections_, so changing one needs a full rebuild.
void UITableView::setRowHeight(qreal height) {
    rowHeight_ = height;
    reloadData();
}

void UITableView::setSectionHeaderHeight(qreal height) {
    headerHeight_ = height;
    reloadData();
}

void UITableView::setSeparatorStyle(SeparatorStyle style) {
    separatorStyle_ = style;
    // Separators only change drawing, so a repaint of the cells in sight is enough.
    for (UITableViewCell* cell : std::as_const(visible_)) cell->update();
}

void UITableView::setSeparatorInsetLeft(qreal inset) {
    separatorInset_ = inset;
    for (UITableViewCell* cell : std::as_const(visible_)) cell->update();
}

void UITableView::setBackgroundView(UIView* view) {
    if (backgroundView_ == view) return;
    // An unchanged view returned above is kept; otherwise the old view is deleted. The new one is
    // lowered behind the cells and resized again in layoutCells().
    delete backgroundView_.data();
    backgroundView_ = view;
    if (view) {
        view->setParent(viewport());
        view->setGeometry(viewport()->rect());
        view->lower();
        view->show();
    }
}

void UITableView::recycle(UITableViewCell* cell) {
    // The cell is hidden and cut off from the table so it no longer acts on this table while
    // pooled or waiting for deletion.
    cell->hide();
    cell->table_ = nullptr;
    if (cell->reuseIdentifier().isEmpty()) {
        cell->deleteLater();
    } else {
        pool_[cell->reuseIdentifier()].append(cell);
    }
}

// Negative counts are treated as zero and a negative delegate height falls back to rowHeight_.
// Example with rowHeight 44 and header 32: a titled section with 2 rows gets top 0 and rowTops 32
// and 76, ending at 120. An untitled section with 1 row then gets top 120, header 0 and rowTop
// 120, and the content height is 164 plus the footer's height.
void UITableView::recomputeGeometry() {
    sections_.clear();
    const int sectionCount = dataSource_ ? std::max(0, dataSource_->numberOfSectionsInTableView(this)) : 0;
    qreal y = 0;
    for (int s = 0; s < sectionCount; ++s) {
        Section section;
        section.top = y;
        section.title = dataSource_->titleForHeaderInSection(this, s);
        section.headerHeight = section.title.isEmpty() ? 0 : headerHeight_;
        y += section.headerHeight;
        const int rows = std::max(0, dataSource_->numberOfRowsInSection(this, s));
        for (int r = 0; r < rows; ++r) {
            qreal h = delegate_ ? delegate_->heightForRowAtIndexPath(this, IndexPath{s, r}) : -1;
            if (h < 0) h = rowHeight_;
            section.rowTops.push_back(y);
            section.rowHeights.push_back(h);
            y += h;
        }
        sections_.push_back(std::move(section));
    }
    contentHeight_ = y + (footerView_ ? footerView_->height() : 0);
}

void UITableView::updateScrollRange() {
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // The maximum is clamped at 0 so short content does not scroll. Example: content 164 and
    // viewport 100 give a range of 0 to 64.
    bar->setRange(0, std::max(0, qRound(contentHeight_) - viewport()->height()));
}

void UITableView::reloadData() {
    // The keyboard stays where it was: on the same control of the same row (a check box).
    QWidget* focus = window()->focusWidget();
    IndexPath focusRow{-1, -1};
    QString focusName;
    for (auto it = visible_.cbegin(); it != visible_.cend() && focus; ++it) {
        if (it.value() != focus && it.value()->isAncestorOf(focus)) {
            focusRow = it.key();
            focusName = focus->objectName();
        }
    }
    // Revealed actions and a reorder in progress refer to old rows, so they are dropped before the
    // cells go.
    clearRevealedActions();
    reorderSource_ = IndexPath{-1, -1};
    for (UITableViewCell* cell : std::as_const(visible_)) recycle(cell);
    visible_.clear();
    recomputeGeometry();
    // Because unknown sections count zero rows, a selection in a section that no longer exists is
    // cleared too.
    if (selected_.isValid() && selected_.row >= numberOfRowsInSection(selected_.section)) selected_ = IndexPath{-1, -1};
    updateScrollRange();
    layoutHeaders();
    layoutCells();
    UITableViewCell* cell = focusName.isEmpty() ? nullptr : cellForRowAtIndexPath(focusRow);
    if (auto* control = cell ? cell->findChild<QWidget*>(focusName) : nullptr; control && control->isVisible())
        control->setFocus(Qt::OtherFocusReason);
}

void UITableView::reloadRowsAtIndexPaths(const QList<IndexPath>& indexPaths) {
    for (const IndexPath& path : indexPaths) {
        // Taking the cell out of visible_ makes layoutCells() treat the row as fresh and ask the
        // data source for it again.
        if (UITableViewCell* cell = visible_.take(path)) recycle(cell);
    }
    layoutCells();
}

void UITableView::layoutHeaders() {
    qDeleteAll(headers_);
    headers_.clear();
    for (const Section& section : sections_) {
        if (section.title.isEmpty()) {
            headers_.append(nullptr);
            continue;
        }
        auto* label = new UILabel(section.title, viewport());
        label->setObjectName(QStringLiteral("sectionHeader"));
        label->setFont(Appearance::captionFont(13));
        label->setTextColor(UIColor::secondaryLabelColor());
        label->setContentsMargins(16, 0, 16, 4);
        label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        label->show();
        headers_.append(label);
    }
    // After the placeholders are removed, headers_ holds one label per titled section in section
    // order, which layoutCells() walks with its own counter.
    headers_.removeAll(nullptr);
}

void UITableView::layoutCells() {
    const int scroll = verticalScrollBar()->value();
    const int width = viewport()->width();
    const qreal top = scroll;
    const qreal bottom = scroll + viewport()->height();
    if (backgroundView_) backgroundView_->setGeometry(viewport()->rect());

    QSet<IndexPath> wanted;
    int header = 0;
    for (int s = 0; s < numberOfSections(); ++s) {
        const Section& section = sections_.at(static_cast<size_t>(s));
        if (!section.title.isEmpty() && header < headers_.size()) {
            headers_.at(header++)->setGeometry(0, qRound(section.top - scroll), width, qRound(section.headerHeight));
        }
        const auto& tops = section.rowTops;
        // upper_bound finds the first row starting below the viewport's top; stepping back one
        // keeps the row that straddles the top. Example: tops 32 and 76 with the top at 50 start
        // at row 0, which spans 32 to 76.
        auto first = std::upper_bound(tops.begin(), tops.end(), top);
        size_t r = first == tops.begin() ? 0 : static_cast<size_t>(first - tops.begin() - 1);
        for (; r < tops.size() && tops[r] < bottom; ++r) {
            // A row ending exactly at the top edge is not in sight; the loop also stops at the
            // first row starting at or below the bottom edge.
            if (tops[r] + section.rowHeights[r] <= top) continue;
            wanted.insert(IndexPath{s, static_cast<int>(r)});
        }
    }
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (!wanted.contains(it.key())) {
            recycle(it.value());
            it = visible_.erase(it);
        } else {
            ++it;
        }
    }
    // QSet has no order, so fresh cells are requested from the data source in section and row
    // order.
    QList<IndexPath> ordered(wanted.begin(), wanted.end());
    std::sort(ordered.begin(), ordered.end());
    for (const IndexPath& path : std::as_const(ordered)) {
        UITableViewCell* cell = visible_.value(path);
        const bool fresh = !cell;
        if (fresh) {
            // wanted is only non-empty when sections_ exist, and those come only from a data
            // source.
            cell = dataSource_->cellForRowAtIndexPath(this, path);
            // A null cell leaves that row empty; it is asked for again on the next layout.
            if (!cell) continue;
            cell->table_ = this;
            cell->setParent(viewport());
            cell->setSelected(path == selected_);
            visible_.insert(path, cell);
        }
        const QRectF rect = displayedRectForRow(path, rectForRowAtIndexPath(path));
        // Rows are kept in content coordinates and shifted up by the scroll value into viewport
        // coordinates; every cell spans the full viewport width.
        cell->setGeometry(qRound(rect.left()), qRound(rect.top() - scroll), width, qRound(rect.height()));
        if (fresh) {
            // New cells get their editing state and geometry before the delegate sees them and
            // before they are shown.
            applyEditingState(cell, path);
            if (delegate_) delegate_->willDisplayCell(this, cell, path);
            cell->show();
            cellShowsNewItem(cell);
        }
    }
    layoutEditingViews();
    updateFocusRing();
}

UITableViewCell* UITableView::cellForRowAtIndexPath(const IndexPath& indexPath) const {
    return visible_.value(indexPath);
}

IndexPath UITableView::indexPathForCell(const UITableViewCell* cell) const {
    // This is a linear search over the cells in sight; a null or off-screen cell gives (-1, -1).
    for (auto it = visible_.cbegin(); it != visible_.cend(); ++it) {
        if (it.value() == cell) return it.key();
    }
    return IndexPath{-1, -1};
}

IndexPath UITableView::itemOfCell(const QWidget* cell) const {
    return indexPathForCell(qobject_cast<const UITableViewCell*>(cell));
}

void UITableView::setCellHighlighted(QWidget* cell, bool highlighted) {
    static_cast<UITableViewCell*>(cell)->setHighlighted(highlighted);
}

void UITableView::setCurrentItem(const IndexPath& indexPath) {
    // An invalid index clears the current selection instead of selecting.
    if (indexPath.isValid()) {
        selectRowAtIndexPath(indexPath);
    } else if (selected_.isValid()) {
        deselectRowAtIndexPath(selected_);
    }
}

IndexPath UITableView::indexPathForRowAtPoint(const QPointF& point) const {
    for (int s = 0; s < numberOfSections(); ++s) {
        const Section& section = sections_.at(static_cast<size_t>(s));
        for (size_t r = 0; r < section.rowTops.size(); ++r) {
            // Rows are half-open ranges, so a point on a boundary belongs to the lower row, and a
            // point in a header gives (-1, -1).
            if (point.y() >= section.rowTops[r] && point.y() < section.rowTops[r] + section.rowHeights[r]) {
                return IndexPath{s, static_cast<int>(r)};
            }
        }
    }
    return IndexPath{-1, -1};
}

QRectF UITableView::rectForRowAtIndexPath(const IndexPath& indexPath) const {
    // Any out-of-range path yields a null rect, which scrollToRowAtIndexPath treats as nothing to
    // scroll to.
    if (indexPath.section < 0 || indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(indexPath.section))
        return {};
    const Section& section = sections_.at(static_cast<size_t>(indexPath.section));
    const auto r = static_cast<size_t>(indexPath.row);
    return QRectF(0, section.rowTops[r], viewport()->width(), section.rowHeights[r]);
}

QList<UITableViewCell*> UITableView::visibleCells() const {
    return visible_.values();
}

QList<IndexPath> UITableView::indexPathsForVisibleRows() const {
    return visible_.keys();
}

void UITableView::selectRowAtIndexPath(const IndexPath& indexPath, bool animated) {
    if (selected_.isValid()) deselectRowAtIndexPath(selected_, animated);
    // The selection is remembered even when the row is not in sight; layoutCells() marks the cell
    // when it is created.
    selected_ = indexPath;
    if (UITableViewCell* cell = visible_.value(indexPath)) cell->setSelected(true, animated);
}

void UITableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated) {
    if (UITableViewCell* cell = visible_.value(indexPath)) cell->setSelected(false, animated);
    if (selected_ == indexPath) selected_ = IndexPath{-1, -1};
}

void UITableView::tapRowAtIndexPath(const IndexPath& indexPath) {
    // An unknown section counts zero rows, so a tap on it is ignored too.
    if (!allowsSelection_ || indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(indexPath.section)) return;
    selectRowAtIndexPath(indexPath);
    if (delegate_) delegate_->didSelectRowAtIndexPath(this, indexPath);
}

void UITableView::scrollToRowAtIndexPath(const IndexPath& indexPath, ScrollPosition position, bool animated) {
    Q_UNUSED(animated);
    const QRectF rect = rectForRowAtIndexPath(indexPath);
    if (rect.isNull()) return;
    const qreal visible = viewport()->height();
    qreal y = contentOffset().y();
    switch (position) {
    case ScrollPosition::top: y = rect.top(); break;
    // Example: a row at 76 with height 44 has its centre at 98; with a 100 high viewport it
    // scrolls to 48.
    case ScrollPosition::middle: y = rect.center().y() - visible / 2; break;
    case ScrollPosition::bottom: y = rect.bottom() - visible; break;
    case ScrollPosition::none:
        // With none, the offset changes only when the row is partly out of sight, by the least
        // amount that shows it.
        if (rect.top() < y)
            y = rect.top();
        else if (rect.bottom() > y + visible)
            y = rect.bottom() - visible;
        break;
    }
    setContentOffset(QPointF(0, y));
}

void UITableView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Both the page step and the scroll range depend on the viewport height.
    updateScrollRange();
    layoutCells();
}

void UITableView::scrollContentsBy(int, int) {
    // The deltas are ignored: each cell is placed again from the scroll bar's value instead of
    // being moved by the delta.
    layoutCells();
}
