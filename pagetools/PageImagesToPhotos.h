#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "pagetools/PageImage.h"

// Adds the full-size picture of each page (pageImageScale()) to the photo library, in order.
// Drawing and writing run on a worker; returns at once. When the library is not allowed or
// refuses a picture, onError runs once on the main queue, after the last picture, with the first
// refusal's description. Asks for access to the library first when it was never asked.
void savePageImagesToPhotos(const QList<PageImage>& pages,
                            std::function<void(const QString& errorDescription)> onError);

// The same work on the calling thread: draws and adds every page, returns the first refusal's
// description (empty when every page was added). Access to the library is not asked for.
QString writePageImagesToPhotos(const QList<PageImage>& pages);
