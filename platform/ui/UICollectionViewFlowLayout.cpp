/*
 * Computes and stores the flow layout's frames. prepareLayout walks the data source's sections top
 * to bottom, taking header, inset and spacings from a sizing delegate when there is one, packs
 * each section's items into lines and records every rectangle and the content size. The query
 * methods only read what the last prepareLayout stored, so they answer for the data as it was then
 * and give null rectangles, zero counts or (-1, -1) outside it.
 */
#include "platform/ui/UICollectionViewFlowLayout.h"

#include <algorithm>

#include "platform/ui/UICollectionView.h"

namespace {

// How far a line's items may pass the available width, in points, and still count as fitting.
constexpr qreal kFitTolerance = 0.01;

// One section's settings: the layout's own values, overwritten per section when the delegate sizes
// the layout.
struct SectionMetrics {
    QSizeF header;
    QMarginsF inset;
    qreal lineSpacing = 0;
    qreal interitemSpacing = 0;
};

}  // namespace

void UICollectionViewFlowLayout::prepareLayout(UICollectionView* collectionView, qreal width) {
    sections_.clear();
    UICollectionViewDataSource* dataSource = collectionView->dataSource();
    auto* sizing = dynamic_cast<UICollectionViewDelegateFlowLayout*>(collectionView->delegate());
    // Without a data source the count is 0, so the loop below never reaches the data source; a
    // negative count also gives no sections.
    const int sectionCount = dataSource ? std::max(0, dataSource->numberOfSectionsInCollectionView(collectionView)) : 0;
    qreal y = 0;
    for (int s = 0; s < sectionCount; ++s) {
        SectionMetrics metrics{headerReferenceSize_, sectionInset_, minimumLineSpacing_, minimumInteritemSpacing_};
        if (sizing) {
            metrics.header = sizing->referenceSizeForHeaderInSection(collectionView, this, s);
            metrics.inset = sizing->insetForSectionAtIndex(collectionView, this, s);
            metrics.lineSpacing = sizing->minimumLineSpacingForSectionAtIndex(collectionView, this, s);
            metrics.interitemSpacing = sizing->minimumInteritemSpacingForSectionAtIndex(collectionView, this, s);
        }
        Section section;
        // A header height of 0 or less leaves section.header a null rectangle, which
        // frameForHeaderInSection reports as no header.
        if (metrics.header.height() > 0) {
            section.header = QRectF(0, y, width, metrics.header.height());
            y += metrics.header.height();
        }
        y += metrics.inset.top();

        const int count = std::max(0, dataSource->numberOfItemsInSection(collectionView, s));
        std::vector<QSizeF> sizes;
        sizes.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            sizes.push_back(sizing ? sizing->sizeForItemAtIndexPath(collectionView, this, IndexPath{s, i}) : itemSize_);
        }
        const qreal left = metrics.inset.left();
        const qreal available = width - left - metrics.inset.right();
        qreal fullLineSpacing = metrics.interitemSpacing;
        size_t first = 0;
        while (first < sizes.size()) {
            // Take items into the line while they fit (at least one); sizes computed as fractions of
            // the width may overshoot it by a rounding error and still fit.
            size_t end = first + 1;
            // The first item always opens the line even when wider than available, so an over-wide
            // item sits alone and the loop always advances.
            qreal used = sizes[first].width();
            while (end < sizes.size() &&
                   used + metrics.interitemSpacing + sizes[end].width() <= available + kFitTolerance) {
                used += metrics.interitemSpacing + sizes[end].width();
                ++end;
            }
            const size_t n = end - first;
            qreal itemsWidth = 0;
            qreal lineHeight = 0;
            for (size_t i = first; i < end; ++i) {
                itemsWidth += sizes[i].width();
                lineHeight = std::max(lineHeight, sizes[i].height());
            }
            qreal spacing = metrics.interitemSpacing;
            // A line followed by more items shares its free width between its gaps: with the
            // default spacing of 10, available 300 and items 80 wide, three fit (260), giving (300
            // − 240) / 2 = 30, remembered for the section's last line.
            if (n > 1 && end < sizes.size()) {
                spacing = (available - itemsWidth) / static_cast<qreal>(n - 1);
                fullLineSpacing = spacing;
            } else if (n > 1 && itemsWidth + fullLineSpacing * static_cast<qreal>(n - 1) <= available) {
                spacing = fullLineSpacing;
            }
            qreal x = left;
            for (size_t i = first; i < end; ++i) {
                // Items are centred on the line height: a 40-high item in a 60-high line starts 10
                // lower.
                section.items.emplace_back(x, y + (lineHeight - sizes[i].height()) / 2, sizes[i].width(),
                                           sizes[i].height());
                x += sizes[i].width() + spacing;
            }
            y += lineHeight;
            first = end;
            // Line spacing goes only between lines, never after a section's last one.
            if (first < sizes.size()) y += metrics.lineSpacing;
        }
        y += metrics.inset.bottom();
        sections_.push_back(std::move(section));
    }
    // The content height is where the last section's bottom inset ends.
    contentSize_ = QSizeF(width, y);
}

int UICollectionViewFlowLayout::numberOfItemsInSection(int section) const {
    if (section < 0 || section >= numberOfSections()) return 0;
    return static_cast<int>(sections_[static_cast<size_t>(section)].items.size());
}

QRectF UICollectionViewFlowLayout::frameForItemAtIndexPath(const IndexPath& indexPath) const {
    // A section the layout does not hold counts 0 items, so this one check also rejects a bad
    // section.
    if (indexPath.row < 0 || indexPath.row >= numberOfItemsInSection(indexPath.section)) return {};
    return sections_[static_cast<size_t>(indexPath.section)].items[static_cast<size_t>(indexPath.row)];
}

QRectF UICollectionViewFlowLayout::frameForHeaderInSection(int section) const {
    if (section < 0 || section >= numberOfSections()) return {};
    return sections_[static_cast<size_t>(section)].header;
}

QList<IndexPath> UICollectionViewFlowLayout::indexPathsForItemsInRect(const QRectF& rect) const {
    QList<IndexPath> paths;
    for (int s = 0; s < numberOfSections(); ++s) {
        const auto& items = sections_[static_cast<size_t>(s)].items;
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].intersects(rect)) paths.append(IndexPath{s, static_cast<int>(i)});
        }
    }
    return paths;
}

IndexPath UICollectionViewFlowLayout::indexPathForItemAtPoint(const QPointF& point) const {
    for (int s = 0; s < numberOfSections(); ++s) {
        const auto& items = sections_[static_cast<size_t>(s)].items;
        for (size_t i = 0; i < items.size(); ++i) {
            // Gaps between items hold no frame, so a point there gives (-1, -1).
            if (items[i].contains(point)) return IndexPath{s, static_cast<int>(i)};
        }
    }
    return IndexPath{-1, -1};
}
