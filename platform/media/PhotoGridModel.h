#pragma once

#include <QAbstractListModel>
#include <QCache>
#include <QImage>

#include "platform/media/PHPhotoLibrary.h"

class QListView;

// The side of a cell of the pickers' photo grid, in points.
constexpr int kPhotoGridCell = 90;

// The photos of the picker's grid. Thumbnails are decoded when a cell first asks for them and
// kept in a bounded cache, so a large library opens at once.
class PhotoGridModel : public QAbstractListModel {
    Q_OBJECT

public:
    PhotoGridModel(QList<PHAsset> assets, QSize thumbnailSize, QObject* parent = nullptr);

    const QList<PHAsset>& assets() const { return assets_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QImage thumbnail(int row) const;

    QList<PHAsset> assets_;
    QSize thumbnailSize_;
    mutable QCache<int, QImage> thumbnails_;
};

// Makes grid the pickers' photo grid ("photoGrid") showing model: square cells of
// kPhotoGridCell points in a static icon grid that selects nothing and scrolls by the pixel. As
// many columns as fit share the grid's width evenly, at any width of the window.
void setUpPhotoGrid(QListView* grid, PhotoGridModel* model);
