/*
 * Returns an asset's file bytes unchanged, but only when an image reader recognises them and
 * reports a valid size. Otherwise it returns empty data.
 */
#include "platform/media/PHImageManager.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

QByteArray PHImageManager::requestImageDataForAsset(const PHAsset& asset) {
    QFile file(asset.localIdentifier);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray data = file.readAll();
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.canRead() && reader.size().isValid() ? data : QByteArray();
}
