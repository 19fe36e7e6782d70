#pragma once

#include <QHash>
#include <QMap>
#include <QPointer>
#include <functional>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "platform/ui/ItemScrollArea.h"
#include "platform/ui/TableEditingControls.h"
#include "platform/ui/UIContextualAction.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UIView.h"

class UITableView;
class QVariantAnimation;

// What editing does to a row: nothing, or a delete control (or an insert control) in front of it.
enum class UITableViewCellEditingStyle { none, deleteStyle, insert };
// How rows leave the table.
enum class UITableViewRowAnimation { none, fade, automatic };

// What a table shows. Only the row count and the cell are required.
class UITableViewDataSource {
public:
    virtual ~UITableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(UITableView* tableView) {
        Q_UNUSED(tableView);
        return 1;
    }
    virtual int numberOfRowsInSection(UITableView* tableView, int section) = 0;
    virtual UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const IndexPath& indexPath) = 0;
    // A section title shown above its rows; empty for none.
    virtual QString titleForHeaderInSection(UITableView* tableView, int section) {
        Q_UNUSED(tableView);
        Q_UNUSED(section);
        return {};
    }

    // Editing. Whether the row can be edited at all (deleted, swiped): every row by default.
    virtual bool canEditRowAtIndexPath(UITableView* tableView, const IndexPath& indexPath) {
        Q_UNUSED(tableView);
        Q_UNUSED(indexPath);
        return true;
    }
    // The user confirmed the delete (or insert) of the row; the data source updates its model and
    // tells the table (deleteRowsAtIndexPaths or reloadData).
    virtual void commitEditingStyle(UITableView* tableView, UITableViewCellEditingStyle style,
                                    const IndexPath& indexPath) {
        Q_UNUSED(tableView);
        Q_UNUSED(style);
        Q_UNUSED(indexPath);
    }
    // Whether the row shows a reorder handle while the table is editing; none by default.
    virtual bool canMoveRowAtIndexPath(UITableView* tableView, const IndexPath& indexPath) {
        Q_UNUSED(tableView);
        Q_UNUSED(indexPath);
        return false;
    }
    // The user dropped the row at source onto destination (an index in the list as it is
    // once the row is taken out). The table shows the new order already.
    virtual void moveRowAtIndexPath(UITableView* tableView, const IndexPath& source, const IndexPath& destination) {
        Q_UNUSED(tableView);
        Q_UNUSED(source);
        Q_UNUSED(destination);
    }
};

// How a table behaves. Every method is optional.
class UITableViewDelegate {
public:
    virtual ~UITableViewDelegate() = default;
    // Height of a row; negative for the table's rowHeight().
    virtual qreal heightForRowAtIndexPath(UITableView* tableView, const IndexPath& indexPath) {
        Q_UNUSED(tableView);
        Q_UNUSED(indexPath);
        return -1;
    }
    virtual void didSelectRowAtIndexPath(UITableView* tableView, const IndexPath& indexPath) {
        Q_UNUSED(tableView);
        Q_UNUSED(indexPath);
    }
    virtual void willDisplayCell(UITableView* tableView, UITableViewCell* cell, const IndexPath& indexPath) {
        Q_UNUSED(tableView);
        Q_UNUSED(cell);
        Q_UNUSED(indexPath);
    }
    // What editing mode shows in front of the row: a delete control by default.
    virtual UITableViewCellEditingStyle editingStyleForRowAtIndexPath(UITableView* tableView,
                                                                      const IndexPath& indexPath) {
        Q_UNUSED(tableView);
        Q_UNUSED(indexPath);
        return UITableViewCellEditingStyle::deleteStyle;
    }
    // Whether the row's content moves right to make room for the delete control.
    virtual bool shouldIndentWhileEditingRowAtIndexPath(UITableView* tableView, const IndexPath& indexPath) {
        Q_UNUSED(tableView);
        Q_UNUSED(indexPath);
        return true;
    }
    // The actions a leftward swipe on the row reveals (and a right-click offers); null for none.
    virtual UISwipeActionsConfigurationPtr trailingSwipeActionsConfigurationForRowAtIndexPath(
        UITableView* tableView, const IndexPath& indexPath) {
        Q_UNUSED(tableView);
        Q_UNUSED(indexPath);
        return nullptr;
    }
};

// A scrolling list of rows in sections. Cells are widgets made by the data source (usually through
// dequeueReusableCell) for the rows in sight only, and reused as rows scroll out. A tap (press
// and release without dragging) selects a row and tells the delegate; dragging scrolls. The
// arrow keys move the selection, Enter and Space tap the selected row (ItemScrollArea).
//
// Editing (UITableViewEditing.cpp): in editing mode rows show the delete control their delegate
// asks for and, where the data source allows moving, a reorder handle; a tap on the control
// reveals a "Delete" button that commits the delete, and dragging a handle moves the row. Out of
// editing mode a leftward drag on a row reveals its trailing swipe actions; a swipe across most
// of the row performs the first one (when the configuration says so), and a right-click offers
// the same actions as a menu.
//
// The data source and delegate are not owned; a screen that is both sets them in viewDidLoad and
// outlives its table (the table is part of the screen's view).
class UITableView : public ItemScrollArea {
    Q_OBJECT

public:
    enum class SeparatorStyle { none, singleLine };
    enum class ScrollPosition { none, top, middle, bottom };
    using CellFactory = std::function<UITableViewCell*(const QString& reuseIdentifier)>;

    explicit UITableView(QWidget* parent = nullptr);
    ~UITableView() override;

    UITableViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(UITableViewDataSource* dataSource);
    UITableViewDelegate* delegate() const { return delegate_; }
    void setDelegate(UITableViewDelegate* delegate);

    // Cells for identifier are made by factory.
    void registerCell(const QString& identifier, CellFactory factory);
    template <typename Cell>
    void registerCellClass(const QString& identifier) {
        registerCell(identifier, [](const QString& id) { return new Cell(id); });
    }
    // A cell for identifier: a reused one (after prepareForReuse()) or a new one. An identifier
    // that was never registered is a configuration error (the process stops).
    UITableViewCell* dequeueReusableCell(const QString& identifier, const IndexPath& indexPath);
    UITableViewCell* dequeueReusableCell(const QString& identifier);

    // Asks the data source again for everything and redraws the rows in sight.
    void reloadData();
    void reloadRowsAtIndexPaths(const QList<IndexPath>& indexPaths);

    int numberOfSections() const { return static_cast<int>(sections_.size()); }
    int numberOfRowsInSection(int section) const;

    qreal rowHeight() const { return rowHeight_; }
    void setRowHeight(qreal height);
    qreal sectionHeaderHeight() const { return headerHeight_; }
    void setSectionHeaderHeight(qreal height);

    SeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(SeparatorStyle style);
    qreal separatorInsetLeft() const { return separatorInset_; }
    void setSeparatorInsetLeft(qreal inset);

    // A view behind the rows filling the table (an empty-state picture), owned by the table.
    UIView* backgroundView() const { return backgroundView_; }
    void setBackgroundView(UIView* view);

    // The cell shown for indexPath, or null when that row is not in sight.
    UITableViewCell* cellForRowAtIndexPath(const IndexPath& indexPath) const;
    IndexPath indexPathForCell(const UITableViewCell* cell) const;
    // The row at point (content coordinates, i.e. including the scrolled distance); invalid
    // (-1, -1) when there is none.
    IndexPath indexPathForRowAtPoint(const QPointF& point) const;
    QRectF rectForRowAtIndexPath(const IndexPath& indexPath) const;
    QList<UITableViewCell*> visibleCells() const;
    QList<IndexPath> indexPathsForVisibleRows() const;

    // Selection. selectRow does not tell the delegate; a tap does (tapRowAtIndexPath as well).
    IndexPath indexPathForSelectedRow() const { return selected_; }
    void selectRowAtIndexPath(const IndexPath& indexPath, bool animated = false);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated = false);
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
    // What a tap on the row does: select it, then tell the delegate.
    void tapRowAtIndexPath(const IndexPath& indexPath);

    qreal contentHeight() const { return contentHeight_; }
    void scrollToRowAtIndexPath(const IndexPath& indexPath, ScrollPosition position, bool animated = false);

    // --- Editing (UITableViewEditing.cpp) ------------------------------------------------------
    bool isEditing() const { return editing_; }
    void setEditing(bool editing, bool animated = false);
    // Removes rows the data source has already removed from its model; the removed rows fade out
    // when animated. The other rows keep their cells' content until the table asks again.
    void deleteRowsAtIndexPaths(const QList<IndexPath>& indexPaths, UITableViewRowAnimation animation);

    // A view below the last row, as high as its frame, owned by the table (an empty one ends the
    // list without anything below it).
    UIView* tableFooterView() const { return footerView_; }
    void setTableFooterView(UIView* view);

    // The row whose swipe actions are revealed, or (-1, -1).
    IndexPath indexPathForRevealedRow() const { return revealedPath_; }
    // The buttons of the revealed actions, from the row's edge inwards.
    QList<QAbstractButton*> revealedActionButtons() const;
    // Closes the revealed row.
    void hideSwipeActions(bool animated = true);

    // The keyboard's and the screen reader's view of the rows (ItemScrollArea).
    IndexPath currentItem() const override { return selected_; }
    void tapItem(const IndexPath& indexPath) override { tapRowAtIndexPath(indexPath); }
    QWidget* cellOfItem(const IndexPath& indexPath) const override { return cellForRowAtIndexPath(indexPath); }
    IndexPath itemOfCell(const QWidget* cell) const override;
    // A row has actions when it has trailing swipe actions (while editing: the delete its
    // control offers) or can be moved; the menu key (Shift+F10) and a right-click offer them in
    // a menu, moves first. A row moves where the data source lets it, while editing.
    bool hasItemActions(const IndexPath& indexPath) const override;
    void showItemActions(const IndexPath& indexPath) override;
    bool canMoveItem(const IndexPath& indexPath) const override;

protected:
    // Re-places the cells in sight; subclasses (editing, swipe actions) add to it.
    virtual void layoutCells();

    int sectionCount() const override { return numberOfSections(); }
    int itemCount(int section) const override { return numberOfRowsInSection(section); }
    QRectF frameOfItem(const IndexPath& indexPath) const override { return rectForRowAtIndexPath(indexPath); }
    IndexPath itemAtPoint(const QPointF& point) const override { return indexPathForRowAtPoint(point); }
    void setCellHighlighted(QWidget* cell, bool highlighted) override;
    bool allowsTaps() const override { return allowsSelection_; }
    void setCurrentItem(const IndexPath& indexPath) override;
    bool pressForItemGesture(QMouseEvent* event) override;
    bool moveForItemGesture(QMouseEvent* event) override;
    bool releaseForItemGesture(QMouseEvent* event) override;
    void moveItem(const IndexPath& from, const IndexPath& to) override;

    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    // A right-click on a row offers the row's trailing swipe actions in a menu.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Section {
        qreal top = 0;
        qreal headerHeight = 0;
        QString title;
        std::vector<qreal> rowTops;
        std::vector<qreal> rowHeights;
    };

    void recomputeGeometry();
    void recycle(UITableViewCell* cell);
    void updateScrollRange();
    void layoutHeaders();

    // Editing (UITableViewEditing.cpp).
    UITableViewCellEditingStyle editingStyleOfRow(const IndexPath& indexPath) const;
    void applyEditingState(UITableViewCell* cell, const IndexPath& indexPath);
    // Where the row is drawn: moved sideways while swiped, up or down while another row is dragged.
    QRectF displayedRectForRow(const IndexPath& indexPath, const QRectF& rect) const;
    void layoutEditingViews();
    UISwipeActionsConfigurationPtr rowActions(const IndexPath& indexPath) const;
    void openRowActions(const IndexPath& indexPath, const QPoint& anchor);
    void revealActions(const IndexPath& indexPath, UISwipeActionsConfigurationPtr configuration);
    void setRevealOffset(qreal offset, bool animated);
    qreal revealWidth() const;
    void performAction(const IndexPath& indexPath, const UISwipeActionsConfigurationPtr& configuration, int index);
    void clearRevealedActions();
    UISwipeActionsConfigurationPtr deleteConfirmation(const IndexPath& indexPath);
    int reorderTargetRow() const;

    UITableViewDataSource* dataSource_ = nullptr;
    UITableViewDelegate* delegate_ = nullptr;
    QHash<QString, CellFactory> factories_;
    QHash<QString, QList<UITableViewCell*>> pool_;
    QMap<IndexPath, UITableViewCell*> visible_;
    QList<QWidget*> headers_;
    std::vector<Section> sections_;
    qreal rowHeight_ = 44;
    qreal headerHeight_ = 32;
    qreal contentHeight_ = 0;
    SeparatorStyle separatorStyle_ = SeparatorStyle::singleLine;
    qreal separatorInset_ = 16;
    QPointer<UIView> backgroundView_;
    IndexPath selected_{-1, -1};
    bool allowsSelection_ = true;

    bool editing_ = false;
    QPointer<UIView> footerView_;
    // The row whose actions are revealed, how far it is moved left and the buttons behind it.
    IndexPath revealedPath_{-1, -1};
    UISwipeActionsConfigurationPtr revealedConfiguration_;
    QList<QPointer<TableEditingControls::SwipeActionButton>> actionButtons_;
    qreal revealOffset_ = 0;
    QPointer<QVariantAnimation> revealAnimation_;
    bool swiping_ = false;
    qreal swipeStartOffset_ = 0;
    // The row being dragged by its reorder handle and where the pointer holds it.
    IndexPath reorderSource_{-1, -1};
    qreal reorderPointerY_ = 0;
    qreal reorderGrabY_ = 0;
};
