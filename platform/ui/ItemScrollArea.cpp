/*
 * Handles input for a vertically scrolling item view: a left press becomes a tap or a drag scroll,
 * keys walk, reorder or remove the current item, and focus changes drive the current-item ring and
 * screen reader reports. All navigation goes through the subclass's layout hooks (section and item
 * counts, item frames, item at a point), scanning items in section-then-row order.
 * moveCurrentItemTo is the shared path: it sets the item, scrolls it into sight, places the ring
 * and announces it. keyboardInUse_ is set by key and keyboard-focus paths and cleared by a left
 * press, and it decides whether the ring shows.
 */
#include "platform/ui/ItemScrollArea.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "platform/ui/FocusRing.h"
#include "platform/ui/RowActionsMenu.h"
#include "platform/ui/UIGestureRecognizer.h"

namespace {
// Vertical travel in pixels after which a press scrolls instead of tapping; horizontal travel
// never counts.
constexpr qreal kDragThreshold = 8;

// The frame drawn around the current cell while the keyboard is in use.
class CurrentItemRing : public QWidget {
public:
    // A viewport child, so it shares the cells' coordinates; it lets presses through to the view
    // and is never a tab stop.
    explicit CurrentItemRing(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 3));
        painter.setBrush(Qt::NoBrush);
        // Inset by half the 3-pixel pen so the whole stroke stays inside the widget instead of
        // being clipped at its edges.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 6, 6);
    }
};

// Keypad keys carry KeypadModifier; masking it out lets keypad arrows and Enter count as plain
// keys.
bool isPlainKey(const QKeyEvent* event) {
    return (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}
}  // namespace

// The ring is parented to the viewport at once, so updateFocusRing can copy cell geometry into it
// directly.
ItemScrollArea::ItemScrollArea(QWidget* parent)
    : QAbstractScrollArea(parent), focusRing_(new CurrentItemRing(viewport())) {
    installItemScrollAreaAccessibility();
    setFocusPolicy(Qt::StrongFocus);
}

QPointF ItemScrollArea::contentOffset() const {
    return QPointF(0, verticalScrollBar()->value());
}

// Only y is used; it is rounded to the scroll bar's integer value, which QScrollBar clamps to its
// range.
void ItemScrollArea::setContentOffset(const QPointF& offset) {
    verticalScrollBar()->setValue(qRound(offset.y()));
}

// A section can be empty, so each section's count is checked rather than the section count alone.
bool ItemScrollArea::hasItems() const {
    for (int s = 0; s < sectionCount(); ++s) {
        if (itemCount(s) > 0) return true;
    }
    return false;
}

// An out-of-range or negative path clears the current item to (-1, -1) and never reaches
// frameOfItem.
void ItemScrollArea::moveCurrentItemTo(const IndexPath& indexPath) {
    const bool exists =
        indexPath.isValid() && indexPath.section < sectionCount() && indexPath.row < itemCount(indexPath.section);
    setCurrentItem(exists ? indexPath : IndexPath{-1, -1});
    if (exists) {
        // As little scrolling as shows the whole item, clear of what lies over the view.
        const QRectF frame = frameOfItem(indexPath);
        const qreal top = contentOffset().y();
        // The usable height leaves out what overlays the viewport's bottom across this item's
        // span; e.g. 600 high with a 50-pixel raised button leaves 550.
        const qreal height = viewport()->height() - coveredHeightAtBottom(frame.left(), frame.right());
        // Cases in order: above the view scrolls its top to the top; on the last line (Down leads
        // nowhere) scrolls to the end; below the usable height scrolls just enough.
        if (frame.top() < top) {
            setContentOffset(QPointF(0, frame.top()));
        } else if (itemInDirection(indexPath, Qt::Key_Down) == indexPath) {
            // An item of the last line shows with what lies below it (room kept clear of
            // controls over the view's bottom edge).
            setContentOffset(QPointF(0, verticalScrollBar()->maximum()));
        } else if (frame.bottom() > top + height) {
            // min keeps the top in sight for an item taller than the usable height; e.g. frame
            // 100..800 with height 550 gives min(100, 250) = 100.
            setContentOffset(QPointF(0, std::min(frame.top(), frame.bottom() - height)));
        }
    }
    // Runs even when the item was cleared, so the ring hides then.
    updateFocusRing();
    // Only a focused view reports, so moving the current item from code while focus is elsewhere
    // stays silent.
    if (hasFocus()) announceCurrentItem();
}

// Probes viewport pixel rows from the bottom up at three columns (just inside each edge and the
// middle), and counts rows where any column hits a window widget outside this view.
qreal ItemScrollArea::coveredHeightAtBottom(qreal left, qreal right) const {
    QWidget* shown = window();
    const int bottom = viewport()->height() - 1;
    const QList<int> columns{qRound(left) + 1, qRound((left + right) / 2), qRound(right) - 1};
    int covered = 0;
    // covered grows only when a row is blocked, since a clear row breaks before the increment; the
    // scan stops halfway, so a 600-pixel viewport reports at most 300.
    for (int y = bottom; y > bottom / 2; --y, ++covered) {
        const bool clear = std::all_of(columns.cbegin(), columns.cend(), [&](int x) {
            const QWidget* hit = shown->childAt(viewport()->mapTo(shown, QPoint(x, y)));
            // No widget at that point, or one inside this view, leaves the pixel uncovered.
            return !hit || isAncestorOf(hit);
        });
        if (clear) break;
    }
    return covered;
}

void ItemScrollArea::updateFocusRing() {
    // Shows only with the keyboard in use, the focus on the view and the current item's cell in
    // sight.
    QWidget* cell = keyboardInUse_ && hasFocus() ? cellOfItem(currentItem()) : nullptr;
    if (!cell || cell->isHidden()) {
        focusRing_->hide();
        return;
    }
    // Cell and ring are both viewport children, so the rects share coordinates; raise keeps the
    // ring above cells added later.
    focusRing_->setGeometry(cell->geometry());
    focusRing_->raise();
    focusRing_->show();
    // The current item's ring says where the focus is; the window's ring around the whole view
    // would only frame it twice.
    if (FocusRing* windowRing = FocusRing::shownIn(window())) windowRing->hide();
}

// Reported on the cell's accessible object rather than the view, so a screen reader speaks the
// item.
void ItemScrollArea::announceCurrentItem() {
    if (QWidget* cell = cellOfItem(currentItem())) {
        QAccessibleEvent focus(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void ItemScrollArea::announceCurrentItemLater() {
    // Qt reports the focus on the view itself once the focus-in handlers have run; the current
    // item's report has to come after it to be the one a screen reader keeps.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Checked again when the queued call runs, as the focus may have left meanwhile; tying
            // the call to this drops it if the view is gone.
            if (hasFocus()) announceCurrentItem();
        },
        Qt::QueuedConnection);
}

// Name and description events make a reader fetch the texts again; flagging selected, checked and
// focused as changed makes it reread those states too.
void ItemScrollArea::cellShowsNewItem(QWidget* cell) {
    for (const QAccessible::Event kind : {QAccessible::NameChanged, QAccessible::DescriptionChanged}) {
        QAccessibleEvent event(cell, kind);
        QAccessible::updateAccessibility(&event);
    }
    QAccessible::State changed;
    changed.selected = true;
    changed.checked = true;
    changed.focused = true;
    QAccessibleStateChangeEvent event(cell, changed);
    QAccessible::updateAccessibility(&event);
}

// Steps line by line from the start, keeping the last item whose centre lies within a viewport
// height of the start's centre. Example: viewport 600, rows 100 high, start centre 50: the row at
// centre 650 is returned, since 750 would be 700 away.
IndexPath ItemScrollArea::itemAPageAway(const IndexPath& from, int key) const {
    const int lineKey = key == Qt::Key_PageDown ? Qt::Key_Down : Qt::Key_Up;
    const qreal start = frameOfItem(from).center().y();
    IndexPath item = from;
    for (;;) {
        const IndexPath next = itemInDirection(item, lineKey);
        // A step that stays put is the edge of the content.
        if (next == item) return item;
        if (item != from && std::abs(frameOfItem(next).center().y() - start) > viewport()->height()) return item;
        item = next;
    }
}

// Left and Right step through the flat section-then-row order, crossing sections and stopping at
// either end.
IndexPath ItemScrollArea::itemInDirection(const IndexPath& from, int key) const {
    QList<IndexPath> items;
    for (int s = 0; s < sectionCount(); ++s) {
        for (int r = 0; r < itemCount(s); ++r) items.append(IndexPath{s, r});
    }
    // An empty view gives (-1, -1), and the key handler then ignores the key.
    if (items.isEmpty()) return IndexPath{-1, -1};
    const qsizetype at = items.indexOf(from);
    // Home and End come before the lookup of from, so they work with no current item.
    if (key == Qt::Key_End) return items.last();
    if (key == Qt::Key_Home) return items.first();
    // A from not in the list (none or stale) leads to the first item in sight for every other key.
    if (at < 0) return firstItemInSight();
    if (key == Qt::Key_PageDown || key == Qt::Key_PageUp) return itemAPageAway(from, key);
    if (key == Qt::Key_Left) return items.at(std::max<qsizetype>(at - 1, 0));
    if (key == Qt::Key_Right) return items.at(std::min<qsizetype>(at + 1, items.size() - 1));
    // Up and down: the nearest line beyond this item, and on it the item nearest across.
    const bool down = key == Qt::Key_Down;
    const QRectF here = frameOfItem(from);
    IndexPath best{-1, -1};
    qreal bestDistance = 0;
    qreal bestAcross = 0;
    for (const IndexPath& item : std::as_const(items)) {
        const QRectF frame = frameOfItem(item);
        // Half a pixel of tolerance, so rows whose edges meet at fractional positions still count
        // as beyond.
        const bool beyond = down ? frame.top() >= here.bottom() - 0.5 : frame.bottom() <= here.top() + 0.5;
        if (item == from || !beyond) continue;
        const qreal distance = down ? frame.top() - here.bottom() : here.top() - frame.bottom();
        const qreal across = std::abs(frame.center().x() - here.center().x());
        // A candidate wins on a line more than half a pixel nearer, or on the same line and nearer
        // across; in a 3-column grid, Down from the middle tile picks the next row's middle tile.
        const bool nearerLine = distance < bestDistance - 0.5;
        const bool sameLine = std::abs(distance - bestDistance) <= 0.5;
        if (!best.isValid() || nearerLine || (sameLine && across < bestAcross)) {
            best = item;
            bestDistance = distance;
            bestAcross = across;
        }
    }
    // Nothing beyond (first or last line) returns from, which callers read as the edge.
    return best.isValid() ? best : from;
}

// Offers a direction only when its neighbour exists in the same section, with Left and Right only
// where items form lines; the translated titles also serve as accessible action names.
QList<ItemScrollArea::ItemMove> ItemScrollArea::itemMoves(const IndexPath& indexPath) const {
    QList<ItemMove> moves;
    if (!indexPath.isValid() || !canMoveItem(indexPath)) return moves;
    const QList<std::pair<int, QString>> directions{{Qt::Key_Up, tr("Move up")},
                                                    {Qt::Key_Down, tr("Move down")},
                                                    {Qt::Key_Left, tr("Move left")},
                                                    {Qt::Key_Right, tr("Move right")}};
    for (const auto& [key, title] : directions) {
        const bool sideways = key == Qt::Key_Left || key == Qt::Key_Right;
        if (sideways && !itemsFormLines()) continue;
        const IndexPath to = itemInDirection(indexPath, key);
        if (to != indexPath && to.section == indexPath.section) moves.append({title, key});
    }
    return moves;
}

// Only a direction itemMoves offers goes ahead; the item then becomes current at to, its index
// once taken out and put back.
bool ItemScrollArea::moveItemInDirection(const IndexPath& indexPath, int arrowKey) {
    const auto moves = itemMoves(indexPath);
    if (std::none_of(moves.cbegin(), moves.cend(),
                     [arrowKey](const ItemMove& move) { return move.arrowKey == arrowKey; }))
        return false;
    const IndexPath to = itemInDirection(indexPath, arrowKey);
    moveItem(indexPath, to);
    moveCurrentItemTo(to);
    return true;
}

QPoint ItemScrollArea::menuAnchorOfItem(const IndexPath& indexPath) const {
    // Frames are in content coordinates; subtracting the offset gives viewport coordinates before
    // mapping to the window.
    const QRectF frame = frameOfItem(indexPath).translated(-contentOffset());
    return viewport()->mapTo(window(), QPointF(frame.center().x(), frame.bottom()).toPoint());
}

void ItemScrollArea::showItemActions(const IndexPath& indexPath) {
    const QList<ItemMove> moves = itemMoves(indexPath);
    QPointer<QAbstractButton> removal = removalControlOfItem(indexPath);
    if (moves.isEmpty() && !removal) return;
    QList<RowActionsMenu::Item> items;
    for (const ItemMove& move : moves) items.append({move.title, {}});
    // The destructive entry comes last.
    if (removal) items.append({removal->accessibleName(), {}, true});
    // QPointer makes a menu choice made after the view or control is deleted do nothing.
    QPointer<ItemScrollArea> self(this);
    RowActionsMenu::open(this, menuAnchorOfItem(indexPath), items, [self, indexPath, moves, removal](int index) {
        if (!self) return;
        // Entries follow the menu's order: indices below moves.size() are moves, the next one is
        // removal.
        if (index < moves.size()) {
            self->moveItemInDirection(indexPath, moves.at(index).arrowKey);
        } else if (removal) {
            removal->click();
        }
    });
}

// The count is read after the click; removing row 4 of 5 leaves 4, so row 3 becomes current, and
// removing row 2 makes the row that took its place current.
bool ItemScrollArea::removeItem(const IndexPath& indexPath) {
    QAbstractButton* removal = removalControlOfItem(indexPath);
    if (!removal) return false;
    removal->click();
    // The item that took its place (or the new last one) is current: Delete again goes on.
    const int remaining = itemCount(indexPath.section);
    if (remaining > 0) moveCurrentItemTo(IndexPath{indexPath.section, std::min(indexPath.row, remaining - 1)});
    return true;
}

void ItemScrollArea::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool menuKey = key == Qt::Key_Menu || (key == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (menuKey) {
        // The current item, else the first one in sight.
        const IndexPath item = currentItem().isValid() ? currentItem() : itemAtPoint(contentOffset());
        if (!item.isValid() || !hasItemActions(item)) return event->ignore();
        showItemActions(item);
        return event->accept();
    }
    const bool arrow = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
    // Alt with an arrow reorders; when no move applies, moveItemInDirection returns false and the
    // key is still accepted.
    if (arrow && (event->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier && canMoveItem(currentItem())) {
        keyboardInUse_ = true;
        moveItemInDirection(currentItem(), key);
        return event->accept();
    }
    // Any other modifier goes to the base scroll area's handling.
    if (!isPlainKey(event)) return QAbstractScrollArea::keyPressEvent(event);
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: {
        const IndexPath next = itemInDirection(currentItem(), key);
        // Invalid only for an empty view, or with no current item and none in sight; the key then
        // propagates.
        if (!next.isValid()) return event->ignore();
        keyboardInUse_ = true;
        moveCurrentItemTo(next);
        return event->accept();
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: {
        const IndexPath item = currentItem();
        if (!item.isValid()) return event->ignore();
        keyboardInUse_ = true;
        // Accepted before activateItem runs, so the event is settled whatever the activation does.
        event->accept();
        activateItem(item);
        return;
    }
    case Qt::Key_Delete:
        keyboardInUse_ = true;
        // An item without a removal control lets Delete propagate.
        if (!removeItem(currentItem())) return event->ignore();
        return event->accept();
    default: QAbstractScrollArea::keyPressEvent(event);
    }
}

void ItemScrollArea::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // A click, the window coming to the front or a closed menu give the focus back as it was.
    const Qt::FocusReason reason = event->reason();
    // keyboardInUse_ is left as it was, so the ring comes back only if the keyboard was in use
    // before.
    if (reason == Qt::MouseFocusReason || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
        updateFocusRing();
        return;
    }
    // Tab and other reasons count as keyboard use; with no current item the first one in sight
    // becomes current, which also places the ring.
    keyboardInUse_ = true;
    if (currentItem().isValid()) {
        updateFocusRing();
    } else {
        moveCurrentItemTo(firstItemInSight());
    }
    announceCurrentItemLater();
}

// The first item whose bottom lies below the view's top, so a row partly scrolled off still counts
// and one ending exactly at the top does not.
IndexPath ItemScrollArea::firstItemInSight() const {
    for (int s = 0; s < sectionCount(); ++s) {
        for (int r = 0; r < itemCount(s); ++r) {
            if (frameOfItem(IndexPath{s, r}).bottom() > contentOffset().y()) return IndexPath{s, r};
        }
    }
    return IndexPath{-1, -1};
}

void ItemScrollArea::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    // hasFocus is already false here, so the ring hides.
    updateFocusRing();
}

bool ItemScrollArea::event(QEvent* event) {
    // A cancelled touch ends the press without a tap and consumes the event.
    if (event->type() == UIGestureRecognizer::touchesCancelledEventType()) {
        endPress();
        return true;
    }
    return QAbstractScrollArea::event(event);
}

void ItemScrollArea::endPress() {
    pressed_ = false;
    dragging_ = false;
    // pressedCell_ is null when the cell was deleted during the press.
    if (pressedCell_) setCellHighlighted(pressedCell_, false);
    pressedCell_ = nullptr;
}

void ItemScrollArea::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    // Any left press ends keyboard use, so the ring hides at once.
    keyboardInUse_ = false;
    updateFocusRing();
    // A subclass gesture gets the press first; when it takes it, no tap or scroll state starts.
    if (pressForItemGesture(event)) return;
    pressed_ = true;
    dragging_ = false;
    pressPoint_ = event->position();
    pressScroll_ = verticalScrollBar()->value();
    // Adding the offset turns the viewport position into content coordinates for itemAtPoint.
    pressedCell_ = cellOfItem(itemAtPoint(event->position() + contentOffset()));
    // Without taps the cell is not lit, but it is still kept so endPress can unlight it.
    if (pressedCell_ && allowsTaps()) setCellHighlighted(pressedCell_, true);
    event->accept();
}

void ItemScrollArea::mouseMoveEvent(QMouseEvent* event) {
    if (moveForItemGesture(event)) return;
    if (!pressed_) return QAbstractScrollArea::mouseMoveEvent(event);
    const QPointF delta = event->position() - pressPoint_;
    // Past the threshold the press stays a drag to its end, and the highlight goes since no tap
    // will follow.
    if (!dragging_ && std::abs(delta.y()) > kDragThreshold) {
        dragging_ = true;
        if (pressedCell_) setCellHighlighted(pressedCell_, false);
    }
    // Dragging down 30 pixels from scroll 200 sets 170, so the content follows the pointer.
    if (dragging_) verticalScrollBar()->setValue(pressScroll_ - qRound(delta.y()));
    event->accept();
}

void ItemScrollArea::mouseReleaseEvent(QMouseEvent* event) {
    if (releaseForItemGesture(event)) return;
    if (!pressed_) return QAbstractScrollArea::mouseReleaseEvent(event);
    // Read before endPress clears dragging_.
    const bool tap = !dragging_;
    endPress();
    event->accept();
    if (!tap) return;
    // Taken at the release point, which can differ from the pressed cell after sideways or
    // sub-threshold travel.
    const IndexPath item = itemAtPoint(event->position() + contentOffset());
    if (item.isValid()) tapItem(item);
}
