#pragma once

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

// Whether the app may use the photo library. Kept in the app's settings once answered.
enum class PHAuthorizationStatus { notDetermined, restricted, denied, authorized, limited };

// One picture of the library: an image file in the user's Pictures folder.
struct PHAsset {
    // The file's absolute path.
    QString localIdentifier;
    // The file's last modification: copies keep it, so it stands for when the picture was taken.
    QDateTime creationDate;

    QUrl fileURL() const { return QUrl::fromLocalFile(localIdentifier); }
    // Pixel size with the EXIF orientation applied; empty when the file cannot be read.
    QSize pixelSize() const;
    // The picture, EXIF orientation applied. With a target size it is scaled to fit inside it
    // (aspect ratio kept) while decoding, which is cheap for thumbnails. Null when unreadable.
    QImage image(const QSize& targetSize = {}) const;
};

// The photo library: the user's Pictures folder (XDG), its image files (sub-folders included,
// hidden ones skipped) as assets.
class PHPhotoLibrary {
public:
    static PHAuthorizationStatus authorizationStatus();
    // Asks once: the library is the user's own folder, so the first request grants access and
    // the answer is kept; later requests give the kept answer. The handler runs on the main
    // queue.
    static void requestAuthorization(std::function<void(PHAuthorizationStatus status)> handler);
    // Changes the kept answer (settings, tests).
    static void setAuthorizationStatus(PHAuthorizationStatus status);

    // The Pictures folder.
    static QString libraryPath();
    // True when the folder exists or could be made.
    static bool prepareLibraryFolder();

    // Every readable image, newest first (or oldest first).
    static QList<PHAsset> fetchImageAssets(bool newestFirst = true);

    // Saves the picture as a new JPEG file in the library, one photo pixel per picture pixel
    // whatever its device pixel ratio; nullopt when it cannot be written.
    static std::optional<PHAsset> saveImage(const QImage& image, int quality = 92);
};
