#include "platform/media/PhotoGridModel.h"

#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QPixmap>

namespace {
constexpr int kCachedThumbnails = 400;
}

PhotoGridModel::PhotoGridModel(QList<PHAsset> assets, QSize thumbnailSize, QObject* parent)
    : QAbstractListModel(parent),
      assets_(std::move(assets)),
      thumbnailSize_(thumbnailSize),
      thumbnails_(kCachedThumbnails) {}

int PhotoGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(assets_.size());
}

QVariant PhotoGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= assets_.size()) return {};
    const PHAsset& asset = assets_[index.row()];
    switch (role) {
    case Qt::DecorationRole: return QPixmap::fromImage(thumbnail(index.row()));
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        return QStringLiteral("Photo %1, %2")
            .arg(index.row() + 1)
            .arg(QLocale().toString(asset.creationDate, QLocale::ShortFormat));
    case Qt::AccessibleDescriptionRole: return QFileInfo(asset.localIdentifier).fileName();
    default: return {};
    }
}

QImage PhotoGridModel::thumbnail(int row) const {
    if (const QImage* cached = thumbnails_.object(row)) return *cached;
    // Square cells: the picture fills the square and is cut at the long side.
    const QImage picture = assets_[row].image(thumbnailSize_ * 2);
    QImage cell(thumbnailSize_, QImage::Format_RGB32);
    cell.fill(QColor(0xe5, 0xe5, 0xea));
    if (!picture.isNull()) {
        const QImage filled = picture.scaled(thumbnailSize_, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        QPainter painter(&cell);
        painter.drawImage((thumbnailSize_.width() - filled.width()) / 2,
                          (thumbnailSize_.height() - filled.height()) / 2, filled);
    }
    thumbnails_.insert(row, new QImage(cell));
    return cell;
}
