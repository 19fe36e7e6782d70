#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <functional>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UIView.h"

class UITableView;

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
};

// A scrolling list of rows in sections. Cells are widgets made by the data source (usually through
// dequeueReusableCell) for the rows in sight only, and reused as rows scroll out. A tap (press
// and release without dragging) selects a row and tells the delegate; dragging scrolls.
//
// The data source and delegate are not owned; a screen that is both sets them in viewDidLoad and
// outlives its table (the table is part of the screen's view).
class UITableView : public QAbstractScrollArea {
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

    QPointF contentOffset() const;
    void setContentOffset(const QPointF& offset);
    qreal contentHeight() const { return contentHeight_; }
    void scrollToRowAtIndexPath(const IndexPath& indexPath, ScrollPosition position, bool animated = false);

protected:
    // Re-places the cells in sight; subclasses (editing, swipe actions) add to it.
    virtual void layoutCells();

    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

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
    QPointF pressPoint_;
    int pressScroll_ = 0;
    bool dragging_ = false;
    bool pressed_ = false;
    QPointer<UITableViewCell> pressedCell_;
};
