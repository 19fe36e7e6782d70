#pragma once

#include <QList>
#include <QString>

#include "platform/media/PHPhotoLibrary.h"

// The description text of an asset, as diagnostics print it:
// <PHAsset localIdentifier=/home/me/Pictures/a.jpg creationDate=2024-03-05T14:07:09>
QString description(const PHAsset& asset);
// The descriptions of the assets between brackets, separated by ", ".
QString description(const QList<PHAsset>& assets);
