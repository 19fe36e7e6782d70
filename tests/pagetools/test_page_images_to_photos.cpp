#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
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

// A 200 x 100 point page whose crop box (50 20 150 80) shows a red mark in its top-left corner
// and a blue one in its bottom-right corner; nothing lies outside the crop box.
QByteArray croppedPage(int rotation) {
    return PDFFixtures::rawPDF(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /CropBox [50 20 150 80] /Rotate " +
             QByteArray::number(rotation) + " /Contents 4 0 R >>",
         PDFFixtures::streamObject("1 0 0 rg 50 60 30 20 re f 0 0 1 rg 120 20 30 15 re f")});
}

// pdftoppm's picture of the page's media box at `scale` pixels per point.
QImage referencePicture(const QString& pdf, qreal scale) {
    const QString stem = pdf + QStringLiteral("-reference");
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(72 * scale),
                                                QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, stem});
    if (!pdftoppm.waitForFinished(30000) || pdftoppm.exitCode() != 0) return {};
    return QImage(stem + QStringLiteral(".png"));
}

// The share of pixels whose colours differ clearly (JPEG blurs the marks' edges a little).
double differingShare(const QImage& a, const QImage& b) {
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!PDFFixtures::sameColour(a.pixel(x, y), b.pixel(x, y), 64)) ++differing;
    return double(differing) / (double(a.width()) * a.height());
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

    // A crop box smaller than the media box: the photo is the media box, with what the crop box
    // shows where it lies on the page, as pdftoppm draws the media box, in every rotation.
    void aCroppedPageShowsItsContentInPlace_data() {
        QTest::addColumn<int>("rotation");
        for (const int rotation : {0, 90, 180, 270}) QTest::addRow("rotated %d", rotation) << rotation;
    }
    void aCroppedPageShowsItsContentInPlace() {
        QFETCH(int, rotation);
        const QString path = dir_.filePath(QStringLiteral("cropped-%1.pdf").arg(rotation));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(croppedPage(rotation));
        file.close();
        const QImage reference = referencePicture(path, pageImageScale());
        QVERIFY(!reference.isNull());

        const QString error = writePageImagesToPhotos(loadPageImages(path));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QList<QImage> photos = savedPhotos();
        QCOMPARE(photos.size(), 1);
        QCOMPARE(photos[0].size(), reference.size());
        QVERIFY2(differingShare(photos[0], reference) < 0.01,
                 qPrintable(QString::number(differingShare(photos[0], reference))));
    }
};

TAVRICK_TEST_MAIN(TestPageImagesToPhotos)
#include "test_page_images_to_photos.moc"
