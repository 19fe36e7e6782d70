#include "pagetools/PageImagesToPhotos.h"

#include "platform/foundation/Dispatch.h"
#include "platform/media/PHPhotoLibrary.h"

namespace {

using ErrorHandler = std::function<void(const QString& errorDescription)>;

void writePictures(const QList<PageImage>& pages, ErrorHandler onError) {
    DispatchQueue::global().async([pages, onError = std::move(onError)] {
        PageImageRenderer renderer;
        const qreal scale = pageImageScale();
        QString firstError;
        for (const PageImage& page : pages) {
            const QImage picture = renderer.render(page, scale);
            if (picture.isNull()) {
                if (firstError.isEmpty()) firstError = QStringLiteral("A page could not be drawn.");
            } else if (!PHPhotoLibrary::saveImage(picture) && firstError.isEmpty()) {
                firstError = QStringLiteral("The picture could not be added to the photo library.");
            }
        }
        if (firstError.isEmpty()) return;
        DispatchQueue::main().async([onError, firstError] { onError(firstError); });
    });
}

}  // namespace

void savePageImagesToPhotos(const QList<PageImage>& pages, ErrorHandler onError) {
    if (pages.isEmpty()) return;
    PHPhotoLibrary::requestAuthorization([pages, onError = std::move(onError)](PHAuthorizationStatus status) {
        if (status == PHAuthorizationStatus::authorized || status == PHAuthorizationStatus::limited) {
            writePictures(pages, onError);
        } else {
            // Reported like a refused picture: after the callers' own queued steps.
            DispatchQueue::main().async(
                [onError] { onError(QStringLiteral("The app is not allowed to add photos to your photo library.")); });
        }
    });
}
