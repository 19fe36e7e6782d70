#pragma once

#include <QHash>
#include <QMap>
#include <QMarginsF>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "platform/ui/IndexPath.h"
#include "platform/ui/ItemScrollArea.h"
#include "platform/ui/UICollectionViewCell.h"
#include "platform/ui/UICollectionViewFlowLayout.h"

class UICollectionView;

// The kind of supplementary view shown above each section's items.
inline const QString UICollectionElementKindSectionHeader = QStringLiteral("UICollectionElementKindSectionHeader");

// What a collection view shows. Only the item count and the cell are required.
class UICollectionViewDataSource {
public:
    virtual ~UICollectionViewDataSource() = default;
    virtual int numberOfSectionsInCollectionView(UICollectionView* collectionView) {
        Q_UNUSED(collectionView);
        return 1;
    }
    virtual int numberOfItemsInSection(UICollectionView* collectionView, int section) = 0;
    virtual UICollectionViewCell* cellForItemAtIndexPath(UICollectionView* collectionView,
                                                         const IndexPath& indexPath) = 0;
    // The header of section indexPath.section (kind UICollectionElementKindSectionHeader), asked
    // only for sections whose header has a height; null shows none.
    virtual UICollectionReusableView* viewForSupplementaryElementOfKind(UICollectionView* collectionView,
                                                                        const QString& kind,
                                                                        const IndexPath& indexPath) {
        Q_UNUSED(collectionView);
        Q_UNUSED(kind);
        Q_UNUSED(indexPath);
        return nullptr;
    }
    // Whether an interactive movement may start with the item; none may by default.
    virtual bool canMoveItemAtIndexPath(UICollectionView* collectionView, const IndexPath& indexPath) {
        Q_UNUSED(collectionView);
        Q_UNUSED(indexPath);
        return false;
    }
    // An interactive movement ended with the item at source dropped at destination (an index in
    // the list as it is once the item is taken out). The grid shows the new order already.
    virtual void moveItemAtIndexPath(UICollectionView* collectionView, const IndexPath& source,
                                     const IndexPath& destination) {
        Q_UNUSED(collectionView);
        Q_UNUSED(source);
        Q_UNUSED(destination);
    }
};

// How a collection view behaves. Every method is optional.
class UICollectionViewDelegate {
public:
    virtual ~UICollectionViewDelegate() = default;
    virtual void didSelectItemAtIndexPath(UICollectionView* collectionView, const IndexPath& indexPath) {
        Q_UNUSED(collectionView);
        Q_UNUSED(indexPath);
    }
};

// A delegate that also sizes the flow layout per item and section. Each method answers the
// layout's own setting unless overridden.
class UICollectionViewDelegateFlowLayout : public UICollectionViewDelegate {
public:
    virtual QSizeF sizeForItemAtIndexPath(UICollectionView* collectionView, UICollectionViewFlowLayout* layout,
                                          const IndexPath& indexPath) {
        Q_UNUSED(collectionView);
        Q_UNUSED(indexPath);
        return layout->itemSize();
    }
    virtual QSizeF referenceSizeForHeaderInSection(UICollectionView* collectionView, UICollectionViewFlowLayout* layout,
                                                   int section) {
        Q_UNUSED(collectionView);
        Q_UNUSED(section);
        return layout->headerReferenceSize();
    }
    virtual QMarginsF insetForSectionAtIndex(UICollectionView* collectionView, UICollectionViewFlowLayout* layout,
                                             int section) {
        Q_UNUSED(collectionView);
        Q_UNUSED(section);
        return layout->sectionInset();
    }
    virtual qreal minimumLineSpacingForSectionAtIndex(UICollectionView* collectionView,
                                                      UICollectionViewFlowLayout* layout, int section) {
        Q_UNUSED(collectionView);
        Q_UNUSED(section);
        return layout->minimumLineSpacing();
    }
    virtual qreal minimumInteritemSpacingForSectionAtIndex(UICollectionView* collectionView,
                                                           UICollectionViewFlowLayout* layout, int section) {
        Q_UNUSED(collectionView);
        Q_UNUSED(section);
        return layout->minimumInteritemSpacing();
    }
};

// A scrolling grid of items in sections, laid out by a flow layout (vertical scrolling). Cells
// and headers are made by the data source (usually through the dequeue calls) for what is in
// sight only, and reused as the grid scrolls. A tap (press and release without dragging) tells
// the delegate; dragging scrolls. The arrow keys move the current item, Enter and Space activate
// it: the cell's activation control when it has one, else a tap (ItemScrollArea).
//
// Points given to and taken from the collection view (indexPathForItemAtPoint, the movement
// target) are in content coordinates: the top-left corner of the content is (0, 0) however far
// the grid is scrolled.
//
// Interactive movement (UICollectionViewMovement.cpp): beginInteractiveMovementForItemAtIndexPath
// lifts an item the data source allows to move; updateInteractiveMovementTargetPosition moves it
// under the given point while the other items of its section make room (held near the top or
// bottom edge, it scrolls the grid along); endInteractiveMovement
// leaves it where it is shown and tells the data source (moveItemAtIndexPath), and
// cancelInteractiveMovement puts everything back. Items move within their own section. Update,
// end and cancel do nothing while no movement is in progress.
//
// The data source and delegate are not owned; a screen that is both sets them in viewDidLoad and
// outlives its collection view (which is part of the screen's view).
class UICollectionView : public ItemScrollArea {
    Q_OBJECT
    // Layout settings a scene can give.
    Q_PROPERTY(QSizeF itemSize READ itemSize WRITE setItemSize)
    Q_PROPERTY(double minimumLineSpacing READ minimumLineSpacing WRITE setMinimumLineSpacing)
    Q_PROPERTY(double minimumInteritemSpacing READ minimumInteritemSpacing WRITE setMinimumInteritemSpacing)
    Q_PROPERTY(QRectF sectionInsetRect READ sectionInsetRect WRITE setSectionInsetRect)

public:
    using CellFactory = std::function<UICollectionViewCell*(const QString& reuseIdentifier)>;
    using SupplementaryFactory = std::function<UICollectionReusableView*(const QString& reuseIdentifier)>;

    explicit UICollectionView(QWidget* parent = nullptr);
    ~UICollectionView() override;

    UICollectionViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(UICollectionViewDataSource* dataSource);
    UICollectionViewDelegate* delegate() const { return delegate_; }
    void setDelegate(UICollectionViewDelegate* delegate);
    UICollectionViewFlowLayout* collectionViewLayout() { return &layout_; }

    // Cells for identifier are made by factory.
    void registerCell(const QString& identifier, CellFactory factory);
    template <typename Cell>
    void registerCellClass(const QString& identifier) {
        registerCell(identifier, [](const QString& id) { return new Cell(id); });
    }
    void registerSupplementaryView(const QString& kind, const QString& identifier, SupplementaryFactory factory);
    template <typename View>
    void registerSupplementaryViewClass(const QString& kind, const QString& identifier) {
        registerSupplementaryView(kind, identifier, [](const QString& id) { return new View(id); });
    }
    // A cell (or supplementary view) for identifier: a reused one (after prepareForReuse()) or a
    // new one. An identifier never registered is a configuration error (the process stops).
    UICollectionViewCell* dequeueReusableCell(const QString& identifier, const IndexPath& indexPath);
    UICollectionReusableView* dequeueReusableSupplementaryView(const QString& kind, const QString& identifier,
                                                               const IndexPath& indexPath);

    // Asks the data source and delegate again for everything and redraws what is in sight. An
    // interactive movement in progress is cancelled.
    void reloadData();

    int numberOfSections() const { return layout_.numberOfSections(); }
    int numberOfItemsInSection(int section) const { return layout_.numberOfItemsInSection(section); }

    // The cell shown for indexPath, or null when that item is not in sight.
    UICollectionViewCell* cellForItemAtIndexPath(const IndexPath& indexPath) const;
    // The header shown for section, or null.
    UICollectionReusableView* headerForSection(int section) const;
    IndexPath indexPathForCell(const UICollectionViewCell* cell) const;
    // The item shown at point (content coordinates); (-1, -1) between items.
    IndexPath indexPathForItemAtPoint(const QPointF& point) const;
    QList<UICollectionViewCell*> visibleCells() const;
    QList<IndexPath> indexPathsForVisibleItems() const;

    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
    // What a tap on the item does: make it the current item and tell the delegate.
    void tapItemAtIndexPath(const IndexPath& indexPath);

    // The keyboard's and the screen reader's view of the items (ItemScrollArea).
    void tapItem(const IndexPath& indexPath) override { tapItemAtIndexPath(indexPath); }
    void activateItem(const IndexPath& indexPath) override;
    QAbstractButton* removalControlOfItem(const IndexPath& indexPath) const override;
    QWidget* cellOfItem(const IndexPath& indexPath) const override { return cellForItemAtIndexPath(indexPath); }
    IndexPath itemOfCell(const QWidget* cell) const override;
    // An item moves from the keyboard where the data source lets it be dragged.
    bool canMoveItem(const IndexPath& indexPath) const override;
    bool itemsFormLines() const override { return true; }

    QSizeF contentSize() const { return layout_.collectionViewContentSize(); }
    // Scrolls as little as needed to show the item whole.
    void scrollToItemAtIndexPath(const IndexPath& indexPath);

    // Layout settings (the flow layout's own), for scenes.
    QSizeF itemSize() const { return layout_.itemSize(); }
    void setItemSize(const QSizeF& size);
    double minimumLineSpacing() const { return layout_.minimumLineSpacing(); }
    void setMinimumLineSpacing(double spacing);
    double minimumInteritemSpacing() const { return layout_.minimumInteritemSpacing(); }
    void setMinimumInteritemSpacing(double spacing);
    // The section inset as a rectangle: x = left, y = top, width = right, height = bottom.
    QRectF sectionInsetRect() const;
    void setSectionInsetRect(const QRectF& inset);

    // --- Interactive movement (UICollectionViewMovement.cpp) ------------------------------------
    // Whether the movement started: false when one is in progress already, the item does not
    // exist or the data source does not let it move.
    bool beginInteractiveMovementForItemAtIndexPath(const IndexPath& indexPath);
    void updateInteractiveMovementTargetPosition(const QPointF& targetPosition);
    void endInteractiveMovement();
    void cancelInteractiveMovement();
    bool isMovingItem() const { return movingSource_.isValid(); }

protected:
    // Re-places the cells and headers in sight, asking for the ones that came into sight.
    void layoutCells();

    int sectionCount() const override { return numberOfSections(); }
    int itemCount(int section) const override { return numberOfItemsInSection(section); }
    QRectF frameOfItem(const IndexPath& indexPath) const override;
    IndexPath itemAtPoint(const QPointF& point) const override { return indexPathForItemAtPoint(point); }
    void setCellHighlighted(QWidget* cell, bool highlighted) override;
    bool allowsTaps() const override { return allowsSelection_; }
    void moveItem(const IndexPath& from, const IndexPath& to) override;

    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void relayout();
    void recycle(UICollectionReusableView* view);
    void clearVisible();
    void updateScrollRange();
    QRectF visibleContentRect() const;
    void layoutHeaders(const QRectF& visible);

    // Movement (UICollectionViewMovement.cpp): which item shows in which place while moving.
    int placeOfItem(const IndexPath& indexPath) const;
    IndexPath itemInPlace(const IndexPath& place) const;
    QRectF displayedFrame(const IndexPath& indexPath) const;
    QList<IndexPath> itemsToShow(const QRectF& visible) const;
    void finishMovement(bool keep);
    void moveTargetTo(const QPointF& position);
    void autoScrollStep();

    UICollectionViewDataSource* dataSource_ = nullptr;
    UICollectionViewDelegate* delegate_ = nullptr;
    UICollectionViewFlowLayout layout_;
    QHash<QString, CellFactory> cellFactories_;
    QHash<QString, SupplementaryFactory> supplementaryFactories_;
    // Reusable views by kind + identifier (cells under the empty kind).
    QHash<QString, QList<UICollectionReusableView*>> pool_;
    QHash<UICollectionReusableView*, QString> poolKeys_;
    QMap<IndexPath, UICollectionViewCell*> visible_;
    QMap<int, UICollectionReusableView*> headers_;
    bool allowsSelection_ = true;

    IndexPath movingSource_{-1, -1};
    IndexPath movingTarget_{-1, -1};
    QPointF movingPosition_;
    QTimer* autoScrollTimer_;
};
