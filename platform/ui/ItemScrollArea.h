#pragma once

#include <QAbstractScrollArea>
#include <QList>
#include <QPointer>
#include <QString>

#include "platform/ui/IndexPath.h"

class QAbstractButton;

// Installs how tables, collection views and their cells are read (ItemScrollAreaAccessible.cpp).
void installItemScrollAreaAccessibility();

// What tables and collection views share: cells in a vertically scrolling viewport that a finger
// taps or drags, and the keyboard walks.
//
// Touch: a press on an item lights its cell; moving more than a few points up or down turns the
// press into a scroll of the content; a release that did not scroll is a tap on the item under it.
//
// Keyboard: the view takes focus (Tab or a click); focus from the keyboard makes the first item
// in sight current when there is none. The arrow keys move the current item (the selected row of a
// table) in the direction pressed, Page Up and Page Down about a view's height up or down, Home and
// End go to the first and last item, and the current item is scrolled into sight. Enter and Space activate it as a tap would, and a
// focus ring marks it while the keyboard is in use.
//
// Assistive technology: the view is read as a list of its cells in reading order (top to bottom,
// left to right); each cell says what its labels show unless it names itself, offers a press
// action that does what a tap does, and reports its state (ItemScrollAreaAccessible.cpp). Focus
// taken by the view is reported on its current item, after the view's own focus event. Delete
// removes the current item where its cell has a removal control.
class ItemScrollArea : public QAbstractScrollArea {
    Q_OBJECT

public:
    // How far the content is scrolled: the content point shown at the viewport's top-left corner.
    QPointF contentOffset() const;
    void setContentOffset(const QPointF& offset);

    // Whether there is any item at all.
    bool hasItems() const;
    // The item the keyboard is on; (-1, -1) for none.
    virtual IndexPath currentItem() const { return current_; }
    // Makes indexPath the current item (scrolled into sight); an item that does not exist clears it.
    void moveCurrentItemTo(const IndexPath& indexPath);

    // What a tap does on the item (what Enter, Space and a screen reader's press do as well).
    virtual void tapItem(const IndexPath& indexPath) = 0;
    // What Enter, Space and a screen reader's press do on the item: a tap unless a cell says otherwise.
    virtual void activateItem(const IndexPath& indexPath) { tapItem(indexPath); }
    // The cell shown for the item, or null when it is not in sight.
    virtual QWidget* cellOfItem(const IndexPath& indexPath) const = 0;
    // The item a cell shows; (-1, -1) when the cell is not shown by this view.
    virtual IndexPath itemOfCell(const QWidget* cell) const = 0;

    // Whether a cell's row has actions of its own beyond a tap (a menu the menu key opens): by
    // default its moves and its removal.
    virtual bool hasItemActions(const IndexPath& indexPath) const {
        return !itemMoves(indexPath).isEmpty() || removalControlOfItem(indexPath);
    }
    // The control that removes the item (Delete, the last entry of its menu, a screen reader's
    // action named as the control), when its cell has one in sight and enabled; else null.
    virtual QAbstractButton* removalControlOfItem(const IndexPath& indexPath) const {
        Q_UNUSED(indexPath);
        return nullptr;
    }
    // Opens the item's actions in a menu below its middle; nothing when it has none.
    virtual void showItemActions(const IndexPath& indexPath);
    // Presses the item's removal control; false when it has none.
    bool removeItem(const IndexPath& indexPath);

    // Reordering without a drag: Alt and an arrow key move the current item, and the item's menu
    // and a screen reader offer the same moves ("Move up", ...). A move puts the item in the
    // place of its neighbour in the arrow's direction, within its section (up and down only in a
    // list), and keeps it current.
    struct ItemMove {
        QString title;
        int arrowKey;
    };
    virtual bool canMoveItem(const IndexPath& indexPath) const {
        Q_UNUSED(indexPath);
        return false;
    }
    QList<ItemMove> itemMoves(const IndexPath& indexPath) const;
    // Whether items stand side by side too (a grid), so left and right are moves of their own.
    virtual bool itemsFormLines() const { return false; }
    // False when the item cannot go that way.
    bool moveItemInDirection(const IndexPath& indexPath, int arrowKey);

    // The frame drawn around the current cell while the view has focus, the keyboard is in use
    // and the cell is in sight; hidden otherwise. It is drawn only, no view of the content.
    const QWidget* focusRing() const { return focusRing_; }

protected:
    explicit ItemScrollArea(QWidget* parent);

    // The items, as the subclass lays them out (content coordinates).
    virtual int sectionCount() const = 0;
    virtual int itemCount(int section) const = 0;
    virtual QRectF frameOfItem(const IndexPath& indexPath) const = 0;
    // The item at a point of the content; (-1, -1) for none.
    virtual IndexPath itemAtPoint(const QPointF& point) const = 0;
    virtual void setCellHighlighted(QWidget* cell, bool highlighted) = 0;
    virtual bool allowsTaps() const = 0;
    // Sets the current item; a table selects the row.
    virtual void setCurrentItem(const IndexPath& indexPath) { current_ = indexPath; }

    // Gestures that come before a tap or scroll (a table's swipe and reorder); true when taken.
    virtual bool pressForItemGesture(QMouseEvent* event) {
        Q_UNUSED(event);
        return false;
    }
    virtual bool moveForItemGesture(QMouseEvent* event) {
        Q_UNUSED(event);
        return false;
    }
    virtual bool releaseForItemGesture(QMouseEvent* event) {
        Q_UNUSED(event);
        return false;
    }

    // Takes the item out and puts it back at `to` (the index once it is out), as the data source
    // is told after a drag, and shows the new order.
    virtual void moveItem(const IndexPath& from, const IndexPath& to) {
        Q_UNUSED(from);
        Q_UNUSED(to);
    }
    // Where the item's menu opens: below the middle of its cell, in window coordinates.
    QPoint menuAnchorOfItem(const IndexPath& indexPath) const;

    // Places the focus ring on the current cell; subclasses call it once the cells are placed.
    void updateFocusRing();
    // Tells assistive technology that a cell now shows another item (or was just configured):
    // its name, description and states are new. A screen reader keeps what it heard of a cell,
    // so a reused cell that stays silent would be announced with the item it showed before.
    void cellShowsNewItem(QWidget* cell);
    // Ends a press without a tap.
    void endPress();

    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    // The press under way (for the subclasses' own gestures).
    bool pressed_ = false;
    bool dragging_ = false;
    QPointF pressPoint_;
    QPointer<QWidget> pressedCell_;

private:
    // Where a navigation key leads from an item; with no current item, to the first item in sight.
    IndexPath itemInDirection(const IndexPath& from, int key) const;
    // The item a view's height above or below from, line by line (at least one line on).
    IndexPath itemAPageAway(const IndexPath& from, int key) const;
    IndexPath firstItemInSight() const;
    // How high other widgets of the window (a raised tab bar button) cover the viewport from its
    // bottom edge up, over the horizontal span left...right of the viewport.
    qreal coveredHeightAtBottom(qreal left, qreal right) const;
    void announceCurrentItem();
    // Announces the current item once Qt has reported the focus on the view itself.
    void announceCurrentItemLater();

    IndexPath current_{-1, -1};
    int pressScroll_ = 0;
    bool keyboardInUse_ = false;
    QWidget* focusRing_;
};
