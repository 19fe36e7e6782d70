/*
 * Gives Qt accessibility interfaces to item views and their cells through a factory keyed by class
 * name. The view's interface lists its viewport's shown children, minus the current-item ring, in
 * reading order, and names as focus child the current item's cell while the view has focus. A
 * cell's interface takes its name and description from its labels unless it names itself, reports
 * focus, selection or checked state, and offers actions that match the keyboard (press, menu,
 * moves, removal), each handed back to the view.
 */
#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QKeySequence>
#include <QLabel>
#include <algorithm>

#include "platform/ui/ItemScrollArea.h"
#include "platform/ui/UICollectionViewCell.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"

// How tables, collection views and their cells are read by assistive technology.

namespace {

// Widgets in reading order: top to bottom, then left to right.
void sortInReadingOrder(QList<QWidget*>& widgets, const QWidget* within) {
    // Positions are mapped into within, which must be an ancestor of each widget; a widget at
    // (120, 0) comes before one at (0, 40), and ties keep their order.
    std::stable_sort(widgets.begin(), widgets.end(), [within](const QWidget* a, const QWidget* b) {
        const QPoint pa = a->mapTo(within, QPoint());
        const QPoint pb = b->mapTo(within, QPoint());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
}

// The texts a cell's labels show, in reading order.
QStringList shownTexts(QWidget* cell) {
    QList<QWidget*> labels;
    for (QLabel* label : cell->findChildren<QLabel*>()) {
        // Visibility is judged relative to the cell, so a cell out of sight still yields its
        // texts; blank labels are left out.
        if (label->isVisibleTo(cell) && !label->text().trimmed().isEmpty()) labels.append(label);
    }
    sortInReadingOrder(labels, cell);
    QStringList texts;
    // The list holds only labels; it is typed QWidget* to suit sortInReadingOrder.
    for (QWidget* label : std::as_const(labels)) texts.append(static_cast<QLabel*>(label)->text());
    return texts;
}

// The view's cells, section headers and other views in sight, in reading order.
class ItemScrollAreaAccessible : public QAccessibleWidget {
public:
    // A table reads as a list, any other view as a grouping.
    explicit ItemScrollAreaAccessible(ItemScrollArea* view)
        : QAccessibleWidget(view, qobject_cast<UITableView*>(view) ? QAccessible::List : QAccessible::Grouping) {}

    // Children are rebuilt on every query, so indices follow cells as they scroll or are reused.
    int childCount() const override { return static_cast<int>(shown().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> widgets = shown();
        return index >= 0 && index < widgets.size() ? QAccessible::queryAccessibleInterface(widgets.at(index))
                                                    : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? static_cast<int>(shown().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }
    QAccessibleInterface* focusChild() const override {
        // A current item scrolled out of sight has no cell, so no focus child.
        if (!view()->hasFocus()) return nullptr;
        QWidget* cell = view()->cellOfItem(view()->currentItem());
        return cell ? QAccessible::queryAccessibleInterface(cell) : nullptr;
    }

private:
    ItemScrollArea* view() const { return static_cast<ItemScrollArea*>(widget()); }
    QList<QWidget*> shown() const {
        QList<QWidget*> widgets;
        for (QObject* object : view()->viewport()->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            // Direct viewport children only; the ring is drawn only and left out.
            if (child && !child->isHidden() && child != view()->focusRing()) widgets.append(child);
        }
        sortInReadingOrder(widgets, view()->viewport());
        return widgets;
    }
};

// A row (list item) or a tile (button): named after what it shows, pressed as a tap would.
class ItemCellAccessible : public QAccessibleWidget {
public:
    explicit ItemCellAccessible(QWidget* cell)
        : QAccessibleWidget(cell,
                            qobject_cast<UITableViewCell*>(cell) ? QAccessible::ListItem : QAccessible::PushButton) {}

    QString text(QAccessible::Text kind) const override {
        const QString name = widget()->accessibleName();
        // An explicit accessible name wins; otherwise labels "Inbox", "12" give the name "Inbox",
        // or empty with no labels.
        if (kind == QAccessible::Name) return name.isEmpty() ? shownTexts(widget()).value(0) : name;
        if (kind == QAccessible::Description) {
            // A cell that names itself never uses its labels, so with no description it reads as
            // its name alone.
            if (!widget()->accessibleDescription().isEmpty() || !name.isEmpty())
                return widget()->accessibleDescription();
            // The remaining labels joined: "Inbox", "12", "New" give "12, New".
            return shownTexts(widget()).mid(1).join(QStringLiteral(", "));
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = true;
        if (ItemScrollArea* area = view()) state.focused = area->hasFocus() && area->currentItem() == item();
        if (auto* row = qobject_cast<UITableViewCell*>(widget())) {
            state.selectable = true;
            state.selected = row->isSelected();
        } else if (auto* tile = qobject_cast<UICollectionViewCell*>(widget()); tile && tile->checkedState()) {
            state.checkable = true;
            state.checked = *tile->checkedState();
        }
        return state;
    }

    // The action that removes the item, named as its removal control; empty when it has none.
    QString removalAction() const {
        const QAbstractButton* removal = view() ? view()->removalControlOfItem(item()) : nullptr;
        return removal ? removal->accessibleName() : QString();
    }

    QStringList actionNames() const override {
        ItemScrollArea* area = view();
        if (!area || !item().isValid()) return {};
        // Press first, the menu when any actions exist, each move, then removal; doAction and
        // keyBindingsForAction match these same strings.
        QStringList names{pressAction()};
        if (area->hasItemActions(item())) names.append(showMenuAction());
        for (const ItemScrollArea::ItemMove& move : area->itemMoves(item())) names.append(move.title);
        if (const QString removal = removalAction(); !removal.isEmpty()) names.append(removal);
        return names;
    }
    void doAction(const QString& action) override {
        ItemScrollArea* area = view();
        const IndexPath path = item();
        if (!area || !path.isValid()) return;
        // Offers are recomputed here, so an action no longer available does nothing.
        if (action == pressAction()) area->activateItem(path);
        if (action == showMenuAction() && area->hasItemActions(path)) area->showItemActions(path);
        for (const ItemScrollArea::ItemMove& move : area->itemMoves(path)) {
            if (action == move.title) area->moveItemInDirection(path, move.arrowKey);
        }
        if (action == removalAction()) area->removeItem(path);
    }
    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == pressAction()) return {QStringLiteral("Return")};
        if (action == showMenuAction()) return {QStringLiteral("Menu")};
        if (action == removalAction()) return {QStringLiteral("Delete")};
        if (ItemScrollArea* area = view()) {
            for (const ItemScrollArea::ItemMove& move : area->itemMoves(item())) {
                // E.g. "Alt+Up", from the arrow key's portable text.
                if (action == move.title) return {QStringLiteral("Alt+") + QKeySequence(move.arrowKey).toString()};
            }
        }
        return {};
    }

private:
    // The view showing the cell (the cell sits in its viewport), while shown.
    ItemScrollArea* view() const {
        // A cell sits in the viewport, whose parent is the view; a cell outside that tree has no
        // view and offers no actions.
        QWidget* viewport = widget()->parentWidget();
        return viewport ? qobject_cast<ItemScrollArea*>(viewport->parentWidget()) : nullptr;
    }
    IndexPath item() const {
        ItemScrollArea* area = view();
        return area ? area->itemOfCell(widget()) : IndexPath{-1, -1};
    }
};

// Qt asks with each class name up an object's hierarchy, so subclasses of these classes match too;
// anything else gets null.
QAccessibleInterface* itemViewsAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("ItemScrollArea"))
        return new ItemScrollAreaAccessible(static_cast<ItemScrollArea*>(object));
    if (className == QLatin1String("UITableViewCell") || className == QLatin1String("UICollectionViewCell"))
        return new ItemCellAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

}  // namespace

void installItemScrollAreaAccessibility() {
    // The static initializer runs once, so every view constructor may call this while the factory
    // is installed a single time.
    static const bool installed = (QAccessible::installFactory(&itemViewsAccessible), true);
    Q_UNUSED(installed);
}
