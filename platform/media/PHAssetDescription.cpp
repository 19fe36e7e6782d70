/*
 * Formats assets as diagnostic text: one asset as its path and ISO creation time, and a list as
 * those descriptions between brackets.
 */
#include "platform/media/PHAssetDescription.h"

#include <QStringList>

QString description(const PHAsset& asset) {
    return QStringLiteral("<PHAsset localIdentifier=%1 creationDate=%2>")
        .arg(asset.localIdentifier, asset.creationDate.toString(Qt::ISODate));
}

QString description(const QList<PHAsset>& assets) {
    QStringList items;
    for (const PHAsset& asset : assets) items.append(description(asset));
    return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
}
