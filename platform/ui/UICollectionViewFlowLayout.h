#pragma once

#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <vector>

#include "platform/ui/IndexPath.h"

class UICollectionView;

// The grid of a collection view: items flow left to right into lines, lines go down. Each
// section starts with its header (as wide as the collection view, as high as its reference
// size; none when the height is 0), then its top inset, its lines and its bottom inset. Items
// of a line sit centred on the line's height. The free width of a full line is shared out
// between its items; the last line of a section keeps the spacing of the line above (at least
// the minimum spacing), so the items stay in columns.
//
// Sizes, insets and spacings are the layout's own unless the collection view's delegate is a
// UICollectionViewDelegateFlowLayout that answers them per item or section.
class UICollectionViewFlowLayout {
public:
    QSizeF itemSize() const { return itemSize_; }
    void setItemSize(const QSizeF& size) { itemSize_ = size; }
    QSizeF headerReferenceSize() const { return headerReferenceSize_; }
    void setHeaderReferenceSize(const QSizeF& size) { headerReferenceSize_ = size; }
    qreal minimumLineSpacing() const { return minimumLineSpacing_; }
    void setMinimumLineSpacing(qreal spacing) { minimumLineSpacing_ = spacing; }
    qreal minimumInteritemSpacing() const { return minimumInteritemSpacing_; }
    void setMinimumInteritemSpacing(qreal spacing) { minimumInteritemSpacing_ = spacing; }
    QMarginsF sectionInset() const { return sectionInset_; }
    void setSectionInset(const QMarginsF& inset) { sectionInset_ = inset; }

    // Computes every frame anew from the collection view's data source and delegate, for a
    // collection view of the given width.
    void prepareLayout(UICollectionView* collectionView, qreal width);

    QSizeF collectionViewContentSize() const { return contentSize_; }
    int numberOfSections() const { return static_cast<int>(sections_.size()); }
    int numberOfItemsInSection(int section) const;
    // Frames in content coordinates; null rectangles for an index the layout does not hold.
    QRectF frameForItemAtIndexPath(const IndexPath& indexPath) const;
    // Null when the section has no header.
    QRectF frameForHeaderInSection(int section) const;
    // The items whose frames meet rect, in order.
    QList<IndexPath> indexPathsForItemsInRect(const QRectF& rect) const;
    // The item whose frame holds point, or (-1, -1).
    IndexPath indexPathForItemAtPoint(const QPointF& point) const;

private:
    struct Section {
        QRectF header;
        std::vector<QRectF> items;
    };

    QSizeF itemSize_{50, 50};
    QSizeF headerReferenceSize_{0, 0};
    qreal minimumLineSpacing_ = 10;
    qreal minimumInteritemSpacing_ = 10;
    QMarginsF sectionInset_;
    std::vector<Section> sections_;
    QSizeF contentSize_;
};
