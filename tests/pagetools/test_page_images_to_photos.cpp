#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "pagetools/PageImagesToPhotos.h"
#include "platform/media/PHPhotoLibrary.h"
#include "platform/pdf/PDFFixtures.h"
#include "support/TestMain.h"

namespace {

constexpr QSize kPagePoints(100, 80);

// Page 1 is black all over; page 2 is white with a red square in its top-right corner.
QString writeMarkedPdf(const QString& path) {
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF());
    writer.setPageSize(QPageSize(QSizeF(kPagePoints), QPageSize::Point));
    QPainter painter(&writer);
    painter.fillRect(QRect(QPoint(), kPagePoints), Qt::black);
    writer.newPage();
    painter.fillRect(QRect(kPagePoints.width() - 20, 0, 20, 20), Qt::red);
    return path;
}

// The library's photos in the order they were saved.
QList<QImage> savedPhotos() {
    QList<QImage> photos;
    const QList<PHAsset> assets = PHPhotoLibrary::fetchImageAssets(false);
    for (const PHAsset& asset : assets) photos.append(QImage(asset.localIdentifier));
    return photos;
}

}  // namespace

class TestPageImagesToPhotos : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private Q_SLOTS:
    void init() {
        QDir(PHPhotoLibrary::libraryPath()).removeRecursively();
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::authorized);
    }

    // Each photo is the whole page at the page image's scale: the page fills it edge to edge.
    void eachPhotoShowsTheWholePage() {
        const QList<PageImage> pages = loadPageImages(writeMarkedPdf(dir_.filePath("marked.pdf")));
        QCOMPARE(pages.size(), 2);
        QString error;
        savePageImagesToPhotos(pages, [&error](const QString& description) { error = description; });
        QTRY_COMPARE(PHPhotoLibrary::fetchImageAssets().size(), 2);
        QList<QImage> photos;
        QTRY_VERIFY((photos = savedPhotos()).size() == 2 && !photos.contains(QImage()));
        QVERIFY2(error.isEmpty(), qPrintable(error));

        const QSize pixels = kPagePoints * pageImageScale();
        const int w = pixels.width();
        const int h = pixels.height();
        for (const QImage& photo : photos) QCOMPARE(photo.size(), pixels);
        const QList<QPoint> cornersAndCentre{{2, 2}, {w - 3, 2}, {2, h - 3}, {w - 3, h - 3}, {w / 2, h / 2}};
        for (const QPoint& at : cornersAndCentre)
            QVERIFY2(PDFFixtures::sameColour(photos[0].pixel(at), qRgb(0, 0, 0), 24),
                     qPrintable(QStringLiteral("black page at %1,%2").arg(at.x()).arg(at.y())));

        const QImage& marked = photos[1];
        QVERIFY(PDFFixtures::sameColour(marked.pixel(w - 5, 5), qRgb(255, 0, 0), 40));
        for (const QPoint& at : {QPoint(5, 5), QPoint(5, h - 5), QPoint(w - 5, h - 5), QPoint(w / 2, h / 2)})
            QVERIFY(PDFFixtures::sameColour(marked.pixel(at), qRgb(255, 255, 255), 24));
    }
};

TAVRICK_TEST_MAIN(TestPageImagesToPhotos)
#include "test_page_images_to_photos.moc"
