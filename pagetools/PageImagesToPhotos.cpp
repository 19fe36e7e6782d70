/*
 * Saves page pictures to the photo library. savePageImagesToPhotos asks for access first, then
 * writePictures runs writePageImagesToPhotos on a global queue and posts only the first error back
 * to the main queue. writePageImagesToPhotos draws each page on its own thread while a one-thread
 * pool saves the previous picture. An empty list returns before asking for access, so onError
 * never runs.
 */
#include "pagetools/PageImagesToPhotos.h"

#include <QThreadPool>
#include <QtConcurrent>

#include "common/FailureDetail.h"
#include "platform/foundation/Dispatch.h"
#include "platform/media/PHPhotoLibrary.h"

namespace {

using ErrorHandler = std::function<void(const QString& errorDescription)>;

void writePictures(const QList<PageImage>& pages, ErrorHandler onError) {
    DispatchQueue::global().async([pages, onError = std::move(onError)] {
        const QString firstError = writePageImagesToPhotos(pages);
        // On success nothing is posted, because onError exists only for failures.
        if (firstError.isEmpty()) return;
        DispatchQueue::main().async([onError, firstError] { onError(firstError); });
    });
}

}  // namespace

QString writePageImagesToPhotos(const QList<PageImage>& pages) {
    PageImageRenderer renderer;
    const qreal scale = pageImageScale();
    QString firstError;
    const auto note = [&firstError](const QString& error) {
        // Only the first failure is kept, and later ones are dropped.
        if (firstError.isEmpty()) firstError = error;
    };
    // Each picture is encoded and saved on a second thread while the next page is drawn; one
    // picture at most waits, and the pictures reach the library in page order.
    QThreadPool saver;
    // One thread means saves never overlap and run in submission order.
    saver.setMaxThreadCount(1);
    QFuture<bool> saving;
    const auto awaitSaving = [&] {
        // result() blocks until the previous save finishes, so this wait keeps at most one picture
        // queued.
        if (saving.isValid() && !saving.result())
            note(QStringLiteral("The picture could not be added to the photo library."));
        // Resets the future so the final call after the loop does not count the same save twice.
        saving = {};
    };
    for (const PageImage& page : pages) {
        const QImage picture = renderer.render(page, scale);
        // Waiting after drawing, not before, lets page n+1 draw while page n is still being saved.
        awaitSaving();
        if (picture.isNull()) {
            note(withDetail(QStringLiteral("A page could not be drawn."), renderer.failure().localizedDescription));
            continue;
        }
        saving = QtConcurrent::run(&saver, [picture] { return PHPhotoLibrary::saveImage(picture).has_value(); });
    }
    awaitSaving();
    return firstError;
}

void savePageImagesToPhotos(const QList<PageImage>& pages, ErrorHandler onError) {
    // With no pages there is no access prompt and no callback.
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
