/*
 * Supplies the picker's photo grid: the model builds a square thumbnail for a row the first time
 * its cell asks for one and keeps up to 400 of them in a cache keyed by row. setUpPhotoGrid turns
 * a QListView into a static icon grid over that model and attaches an EvenColumns filter, owned by
 * the list view, that widens the grid cell on each viewport resize so the columns that fit share
 * the spare width.
 */
#include "platform/media/PhotoGridModel.h"

#include <QEvent>
#include <QListView>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <algorithm>

namespace {
// The cache's maximum cost; each thumbnail is inserted with QCache's default cost of one, so this
// counts images.
constexpr int kCachedThumbnails = 400;
// Space added to each side of a cell around the thumbnail: 90 + 3 gives the 93-point minimum grid
// step.
constexpr int kCellGap = 3;

// Shares the width of the grid's viewport between as many columns as fit.
class EvenColumns : public QObject {
public:
    // Parented to the grid, so it is destroyed with it; it watches the viewport, whose width is
    // what the items are laid out in.
    explicit EvenColumns(QListView* grid) : QObject(grid), grid_(grid) { grid->viewport()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            // The list keeps room for its scroll bar when it lays its items out.
            const bool scrollBarRoom = grid_->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
            const int width =
                grid_->viewport()->width() - (scrollBarRoom ? grid_->verticalScrollBar()->sizeHint().width() : 0);
            // Example: a 400-wide viewport with a 15-point scroll bar hint leaves 385, which fits
            // 385 / 93 = 4 columns; a narrower view still gets one column.
            const int columns = std::max(1, width / (kPhotoGridCell + kCellGap));
            // Each column then gets (385 - 1) / 4 = 96 points, whose sum of 384 stays under the
            // width; the cell never shrinks below 93.
            const int cell = std::max(kPhotoGridCell + kCellGap, (width - 1) / columns);
            // The grid size is only set when the width changes, not on every resize.
            if (grid_->gridSize().width() != cell) grid_->setGridSize(QSize(cell, kPhotoGridCell + kCellGap));
        }
        // The event is passed on rather than consumed, so the list still handles the resize
        // itself.
        return QObject::eventFilter(watched, event);
    }

private:
    QListView* grid_;
};
}  // namespace

PhotoGridModel::PhotoGridModel(QList<PHAsset> assets, QSize thumbnailSize, QObject* parent)
    : QAbstractListModel(parent),
      assets_(std::move(assets)),
      thumbnailSize_(thumbnailSize),
      thumbnails_(kCachedThumbnails) {}

// A flat list: only the invisible root has children, one per asset.
int PhotoGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(assets_.size());
}

QVariant PhotoGridModel::data(const QModelIndex& index, int role) const {
    // Invalid indexes and rows past the end give an empty value.
    if (!index.isValid() || index.row() >= assets_.size()) return {};
    const PHAsset& asset = assets_[index.row()];
    switch (role) {
    // The thumbnail is built, or taken from the cache, when a cell asks for it, not when the model
    // is made.
    case Qt::DecorationRole: return QPixmap::fromImage(thumbnail(index.row()));
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        // Tooltip and accessible text both read the asset's creation date in the locale's short
        // format.
        return QStringLiteral("Photo, %1").arg(QLocale().toString(asset.creationDate, QLocale::ShortFormat));
    default: return {};
    }
}

// A hit returns a copy of the cached image; a miss fetches, composes and stores a new one.
QImage PhotoGridModel::thumbnail(int row) const {
    if (const QImage* cached = thumbnails_.object(row)) return *cached;
    // Square cells: the picture fills the square and is cut at the long side.
    const QImage picture = assets_[row].image(thumbnailSize_ * 2);
    QImage cell(thumbnailSize_, QImage::Format_RGB32);
    // The grey fill is what shows when the asset gives no picture, so the cell is never empty.
    cell.fill(QColor(0xe5, 0xe5, 0xea));
    if (!picture.isNull()) {
        // Expanding makes the short side fit: a 4000×3000 picture for a 90×90 cell becomes 120×90.
        const QImage filled = picture.scaled(thumbnailSize_, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        QPainter painter(&cell);
        // The offsets centre the overflow: the 120-wide example is drawn at x = -15, cutting 15
        // from each side.
        painter.drawImage((thumbnailSize_.width() - filled.width()) / 2,
                          (thumbnailSize_.height() - filled.height()) / 2, filled);
    }
    // The cache owns this heap copy and may evict older rows; the returned image stays valid after
    // that.
    thumbnails_.insert(row, new QImage(cell));
    return cell;
}

void setUpPhotoGrid(QListView* grid, PhotoGridModel* model) {
    grid->setObjectName(QStringLiteral("photoGrid"));
    grid->setAccessibleName(QStringLiteral("Photos"));
    grid->setModel(model);
    grid->setViewMode(QListView::IconMode);
    grid->setIconSize(QSize(kPhotoGridCell, kPhotoGridCell));
    grid->setGridSize(QSize(kPhotoGridCell + kCellGap, kPhotoGridCell + kCellGap));
    // Created after the initial grid size is set; on later resizes it changes only the cell width,
    // keeping the height.
    new EvenColumns(grid);
    grid->setUniformItemSizes(true);
    grid->setResizeMode(QListView::Adjust);
    grid->setMovement(QListView::Static);
    grid->setFrameShape(QFrame::NoFrame);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}
