#include "platform/ui/UICollectionView.h"

#include <QScrollBar>

namespace {
// How close to the top or bottom edge a moving item scrolls the grid, and how far per step.
constexpr qreal kAutoScrollZone = 40;
constexpr int kAutoScrollStep = 8;
}  // namespace

// While an item moves, the items of its section keep their order but skip the place the moving
// item would take: item i is shown in place i of the list where the moving item was taken out
// and put back at the target. The moving item itself is shown centred on the target position.

bool UICollectionView::beginInteractiveMovementForItemAtIndexPath(const IndexPath& indexPath) {
    if (isMovingItem() || !dataSource_) return false;
    if (indexPath.row < 0 || indexPath.row >= numberOfItemsInSection(indexPath.section)) return false;
    if (!dataSource_->canMoveItemAtIndexPath(this, indexPath)) return false;
    endPress();
    movingSource_ = movingTarget_ = indexPath;
    movingPosition_ = layout_.frameForItemAtIndexPath(indexPath).center();
    layoutCells();
    return true;
}

void UICollectionView::updateInteractiveMovementTargetPosition(const QPointF& targetPosition) {
    if (!isMovingItem()) return;
    moveTargetTo(targetPosition);
    const qreal y = targetPosition.y() - contentOffset().y();
    if (y < kAutoScrollZone || y > viewport()->height() - kAutoScrollZone) {
        autoScrollTimer_->start();
    } else {
        autoScrollTimer_->stop();
    }
}

void UICollectionView::moveTargetTo(const QPointF& position) {
    movingPosition_ = position;
    const IndexPath place = layout_.indexPathForItemAtPoint(position);
    if (place.isValid() && place.section == movingSource_.section) movingTarget_ = place;
    layoutCells();
}

void UICollectionView::autoScrollStep() {
    if (!isMovingItem()) return autoScrollTimer_->stop();
    const qreal y = movingPosition_.y() - contentOffset().y();
    QScrollBar* bar = verticalScrollBar();
    const int before = bar->value();
    bar->setValue(before + (y < kAutoScrollZone ? -kAutoScrollStep : kAutoScrollStep));
    if (bar->value() == before) return autoScrollTimer_->stop();
    // The item stays under the press, which now lies over other content.
    moveTargetTo(movingPosition_ + QPointF(0, bar->value() - before));
}

void UICollectionView::endInteractiveMovement() {
    finishMovement(true);
}

void UICollectionView::cancelInteractiveMovement() {
    finishMovement(false);
}

void UICollectionView::finishMovement(bool keep) {
    if (!isMovingItem()) return;
    const IndexPath source = movingSource_;
    const IndexPath destination = movingTarget_;
    autoScrollTimer_->stop();
    if (keep && source != destination) {
        // The cells in sight stay with their items, which now sit at their new index paths.
        QMap<IndexPath, UICollectionViewCell*> moved;
        for (auto it = visible_.cbegin(); it != visible_.cend(); ++it) {
            moved.insert(
                it.key().section == source.section ? IndexPath{source.section, placeOfItem(it.key())} : it.key(),
                it.value());
        }
        visible_ = moved;
    }
    movingSource_ = movingTarget_ = IndexPath{-1, -1};
    layoutCells();
    if (keep && source != destination && dataSource_) dataSource_->moveItemAtIndexPath(this, source, destination);
}

int UICollectionView::placeOfItem(const IndexPath& indexPath) const {
    if (indexPath == movingSource_) return movingTarget_.row;
    const int withoutMoving = indexPath.row > movingSource_.row ? indexPath.row - 1 : indexPath.row;
    return withoutMoving >= movingTarget_.row ? withoutMoving + 1 : withoutMoving;
}

IndexPath UICollectionView::itemInPlace(const IndexPath& place) const {
    if (!isMovingItem() || place.section != movingSource_.section) return place;
    if (place.row == movingTarget_.row) return movingSource_;
    const int withoutMoving = place.row > movingTarget_.row ? place.row - 1 : place.row;
    return IndexPath{place.section, withoutMoving >= movingSource_.row ? withoutMoving + 1 : withoutMoving};
}

QRectF UICollectionView::displayedFrame(const IndexPath& indexPath) const {
    if (!isMovingItem() || indexPath.section != movingSource_.section)
        return layout_.frameForItemAtIndexPath(indexPath);
    if (indexPath == movingSource_) {
        QRectF frame = layout_.frameForItemAtIndexPath(indexPath);
        frame.moveCenter(movingPosition_);
        return frame;
    }
    return layout_.frameForItemAtIndexPath(IndexPath{indexPath.section, placeOfItem(indexPath)});
}

QList<IndexPath> UICollectionView::itemsToShow(const QRectF& visible) const {
    QList<IndexPath> items;
    for (const IndexPath& place : layout_.indexPathsForItemsInRect(visible)) {
        const IndexPath item = itemInPlace(place);
        if (item != movingSource_) items.append(item);
    }
    if (isMovingItem()) items.append(movingSource_);
    return items;
}
