/*
 * Implements the photo library over the Pictures folder. Fetching walks the folder recursively and
 * keeps files that have a photo suffix an image plugin can read and no dot-named path component.
 * It sorts them by modification time, with the path breaking ties. Assets decode lazily through
 * QImageReader with the EXIF orientation applied. Authorization is an int kept in UserDefaults
 * under one key. saveImage writes a new, uniquely named JPEG through QSaveFile.
 */
#include "platform/media/PHPhotoLibrary.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/UserDefaults.h"

namespace {

const QString kAuthorizationKey = QStringLiteral("PhotoLibraryAuthorizationStatus");

// Photo formats only: icons, vector drawings and raw bitmaps are no photos.
bool isPhotoSuffix(const QString& suffix) {
    // A suffix must be in both sets: "svg" may be readable but is not a photo, and "heic" counts
    // only when an installed plugin reads it.
    static const QSet<QString> photoSuffixes{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                             QStringLiteral("gif"), QStringLiteral("bmp"),  QStringLiteral("webp"),
                                             QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("heic"),
                                             QStringLiteral("heif")};
    // Filled once on first use, so image plugins that become available later are not seen.
    static QSet<QString> readable = [] {
        QSet<QString> formats;
        for (const QByteArray& format : QImageReader::supportedImageFormats())
            formats.insert(QString::fromLatin1(format).toLower());
        return formats;
    }();
    const QString lower = suffix.toLower();
    return photoSuffixes.contains(lower) && readable.contains(lower);
}

// Copies made into the folder get a new birth time but keep the modification time (cp -p, file
// managers), which is the better stand-in for when the picture was taken.
QDateTime creationDateOf(const QFileInfo& info) {
    return info.lastModified();
}

}  // namespace

QSize PHAsset::pixelSize() const {
    QImageReader reader(localIdentifier);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    // A 90-degree EXIF turn swaps the sides: a picture stored as 4000x3000 and turned reports
    // 3000x4000.
    if (size.isValid() && (reader.transformation() & QImageIOHandler::TransformationRotate90)) size.transpose();
    return size.isValid() ? size : QSize();
}

QImage PHAsset::image(const QSize& targetSize) const {
    QImageReader reader(localIdentifier);
    reader.setAutoTransform(true);
    // An invalid or empty target size means decoding at full size.
    if (targetSize.isValid() && !targetSize.isEmpty()) {
        QSize stored = reader.size();
        if (stored.isValid()) {
            const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
            // The scaled size applies to the stored, unturned picture, so a 200x100 target for a
            // turned picture is compared as 100x200.
            const QSize target = turned ? targetSize.transposed() : targetSize;
            // Pictures are only ever shrunk. expandedTo keeps a side from rounding to 0: 10000x10
            // fitted into 100x100 would give 100x0 and becomes 100x1.
            if (stored.width() > target.width() || stored.height() > target.height())
                reader.setScaledSize(stored.scaled(target, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
        }
    }
    return reader.read();
}

PHAuthorizationStatus PHPhotoLibrary::authorizationStatus() {
    const QVariant stored = UserDefaults::standard().objectForKey(kAuthorizationKey);
    // A missing key reads as 0 (notDetermined). Out-of-range ints also fall back to notDetermined.
    const int value = stored.isValid() ? stored.toInt() : 0;
    return value >= 0 && value <= int(PHAuthorizationStatus::limited) ? PHAuthorizationStatus(value)
                                                                      : PHAuthorizationStatus::notDetermined;
}

void PHPhotoLibrary::requestAuthorization(std::function<void(PHAuthorizationStatus status)> handler) {
    // Only an unanswered status is turned into authorized. A kept denied or restricted answer
    // stays.
    if (authorizationStatus() == PHAuthorizationStatus::notDetermined)
        setAuthorizationStatus(PHAuthorizationStatus::authorized);
    const PHAuthorizationStatus status = authorizationStatus();
    // The status is read now and captured, and only the handler's call goes through the main
    // queue.
    if (handler) DispatchQueue::main().async([handler = std::move(handler), status] { handler(status); });
}

void PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus status) {
    UserDefaults::standard().setValue(kAuthorizationKey, int(status));
}

QString PHPhotoLibrary::libraryPath() {
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

bool PHPhotoLibrary::prepareLibraryFolder() {
    const QString path = libraryPath();
    // Fails when Qt knows no Pictures location. mkpath also succeeds when the folder already
    // exists.
    return !path.isEmpty() && QDir().mkpath(path);
}

QList<PHAsset> PHPhotoLibrary::fetchImageAssets(bool newestFirst) {
    QList<PHAsset> assets;
    const QString root = libraryPath();
    if (root.isEmpty()) return assets;
    QDirIterator it(root, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (!isPhotoSuffix(info.suffix())) continue;
        // Each component of the path relative to the library is checked, so "album/.thumbs/a.jpg"
        // is skipped along with ".a.jpg".
        const QStringList parts = QDir(root).relativeFilePath(info.absoluteFilePath()).split(QLatin1Char('/'));
        if (std::any_of(parts.cbegin(), parts.cend(),
                        [](const QString& part) { return part.startsWith(QLatin1Char('.')); }))
            continue;
        assets.append(PHAsset{info.absoluteFilePath(), creationDateOf(info)});
    }
    // The path tie-break makes the order repeatable for files with equal times.
    std::stable_sort(assets.begin(), assets.end(), [newestFirst](const PHAsset& a, const PHAsset& b) {
        if (a.creationDate != b.creationDate)
            return newestFirst ? a.creationDate > b.creationDate : a.creationDate < b.creationDate;
        return a.localIdentifier < b.localIdentifier;
    });
    return assets;
}

std::optional<PHAsset> PHPhotoLibrary::saveImage(const QImage& image, int quality) {
    if (image.isNull() || !prepareLibraryFolder()) return std::nullopt;
    const QDir folder(libraryPath());
    // The name comes from the local time to the second. Clashes get "_2", "_3" and so on before
    // ".jpg".
    const QString stem =
        QStringLiteral("IMG_") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString path = folder.filePath(stem + QStringLiteral(".jpg"));
    for (int n = 2; QFileInfo::exists(path); ++n) path = folder.filePath(stem + QStringLiteral("_%1.jpg").arg(n));
    // QSaveFile writes aside and puts the file at path only on commit, so a failed save leaves
    // nothing there.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return std::nullopt;
    // A photo keeps every pixel of the picture: one drawn for a device pixel ratio of 2 (a page
    // image) is saved at its full pixel size, not at its size in points.
    QImage pixels = image;
    pixels.setDevicePixelRatio(1);
    if (pixels.hasAlphaChannel()) {
        // JPEG has no transparency: what is transparent becomes white.
        QImage opaque(pixels.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, pixels);
        painter.end();
        pixels = opaque;
    }
    // quality goes to the JPEG writer as is.
    if (!pixels.save(&file, "JPEG", quality) || !file.commit()) return std::nullopt;
    const QFileInfo info(path);
    // The new asset's creation date is the file's own modification time, just as fetching would
    // read it.
    return PHAsset{info.absoluteFilePath(), creationDateOf(info)};
}
