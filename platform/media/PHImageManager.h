#pragma once

#include <QByteArray>

#include "platform/media/PHPhotoLibrary.h"

// Full-size pictures of library assets.
class PHImageManager {
public:
    // The asset's picture at full size as it is stored (a JPEG stays the very same JPEG, EXIF
    // included), or empty data when the file is gone or holds no readable picture. Runs to its
    // end on the calling thread; safe on any thread.
    static QByteArray requestImageDataForAsset(const PHAsset& asset);
};
