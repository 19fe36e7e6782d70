/*
 * Tests a photo library that lists image files from a folder, and an image picker built on that
 * library. TestPhotoLibrary covers listing order and filtering, reported sizes, saving,
 * authorisation and source availability. TestImagePicker drives the picker's grid, crop view and
 * delegate, using RecordingDelegate to capture the answers. Both classes empty the library folder
 * before each test. main isolates user folders before the application exists, then runs both
 * objects and ORs their results, so a failure in either gives a nonzero exit.
 */
#include <QDir>
#include <QFile>
#include <QListView>
#include <QStandardPaths>

#include "platform/media/PHPhotoLibrary.h"
#include "platform/media/PhotoCropView.h"
#include "platform/media/UIImagePickerController.h"
#include "platform/pdf/PDFFixtures.h"
#include "platform/ui/UIView.h"
#include "support/TestMain.h"

namespace {

// The relative path may include subfolders, which are created. The modification time is set
// explicitly so tests can control listing order. Returns the full path.
QString writePhoto(const QString& relativePath, const QByteArray& bytes, const QDateTime& modified) {
    const QString path = QDir(PHPhotoLibrary::libraryPath()).filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.flush();
    file.setFileTime(modified, QFileDevice::FileModificationTime);
    file.close();
    return path;
}

// A quadrant picture encoded as JPEG, so crops can be told apart by colour.
QByteArray jpeg(int width, int height) {
    return PDFFixtures::encoded(PDFFixtures::quadrants(width, height), "JPEG");
}

// Keeps the last info map and counts finish calls, so a test can prove a picker answers only once.
// cancelled records the cancel call.
class RecordingDelegate : public UIImagePickerControllerDelegate {
public:
    void imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController*,
                                                            const QVariantMap& picked) override {
        info = picked;
        ++answers;
    }
    void imagePickerControllerDidCancel(UIImagePickerController*) override { cancelled = true; }

    QVariantMap info;
    int answers = 0;
    bool cancelled = false;
};

// Reads the UIImage stored under the key and returns its pixel size.
QSize pickedSize(const QVariantMap& info, const QString& key) {
    return info.value(key).value<UIImage>().toImage().size();
}

}  // namespace

class TestPhotoLibrary : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QDir(PHPhotoLibrary::libraryPath()).removeRecursively(); }

    // Order is by modification time, newest first: newest (now), turned (a day back), older (two
    // days back). Dot files, files in dot folders and non-images are left out. A PNG in a
    // subfolder is kept.
    void listsPhotosNewestFirst() {
        const QDateTime now = QDateTime::currentDateTime();
        const QString older = writePhoto("older.jpg", jpeg(40, 30), now.addDays(-2));
        const QString newest =
            writePhoto("Screenshots/newest.png", PDFFixtures::encoded(PDFFixtures::quadrants(8, 8), "PNG"), now);
        writePhoto(".cache/hidden.jpg", jpeg(10, 10), now);
        writePhoto(".hidden.jpg", jpeg(10, 10), now);
        writePhoto("notes.txt", "text", now);
        // A photo turned by its EXIF orientation reports the turned size.
        const QString turned =
            writePhoto("turned.jpg", PDFFixtures::withExifOrientation(jpeg(40, 30), 6), now.addDays(-1));

        const QList<PHAsset> assets = PHPhotoLibrary::fetchImageAssets();
        QStringList paths;
        for (const PHAsset& asset : assets) paths << asset.localIdentifier;
        QCOMPARE(paths, QStringList({newest, turned, older}));
        // Passing false reverses the order, so the oldest photo comes first.
        QCOMPARE(PHPhotoLibrary::fetchImageAssets(false).first().localIdentifier, older);
        // The 40 by 30 photo carries an orientation tag, and both its size and its decoded image
        // come back as 30 by 40.
        QCOMPARE(assets[1].pixelSize(), QSize(30, 40));
        QCOMPARE(assets[1].image().size(), QSize(30, 40));
        // Asking for 20 by 20 fits the image inside while keeping its shape: 40 by 30 halves to 20
        // by 15.
        QCOMPARE(assets[2].image(QSize(20, 20)).size(), QSize(20, 15));
    }

    // An undetermined status is asked about once and ends as authorized, and that answer is then
    // stored.
    void authorisationIsAskedOnceAndKept() {
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::notDetermined);
        PHAuthorizationStatus answer = PHAuthorizationStatus::notDetermined;
        PHPhotoLibrary::requestAuthorization([&](PHAuthorizationStatus status) { answer = status; });
        QCOMPARE(answer, PHAuthorizationStatus::notDetermined);  // answered on the main queue
        QTRY_COMPARE(answer, PHAuthorizationStatus::authorized);
        QCOMPARE(PHPhotoLibrary::authorizationStatus(), PHAuthorizationStatus::authorized);

        // An already stored denial is handed back as it is.
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::denied);
        PHPhotoLibrary::requestAuthorization([&](PHAuthorizationStatus status) { answer = status; });
        QTRY_COMPARE(answer, PHAuthorizationStatus::denied);
    }

    // A fully transparent image saved as JPEG comes back white, checked within a tolerance of 8
    // because JPEG is lossy.
    void savesPhotosAsJpegOnWhite() {
        QImage clear(12, 10, QImage::Format_ARGB32);
        clear.fill(Qt::transparent);
        const auto saved = PHPhotoLibrary::saveImage(clear);
        QVERIFY(saved);
        QVERIFY(saved->localIdentifier.endsWith(".jpg"));
        QVERIFY(PDFFixtures::sameColour(saved->image().pixel(5, 5), qRgb(255, 255, 255), 8));
        const auto second = PHPhotoLibrary::saveImage(clear);
        // A second save gets its own identifier instead of overwriting the first.
        QVERIFY(second && second->localIdentifier != saved->localIdentifier);
        QCOMPARE(PHPhotoLibrary::fetchImageAssets().size(), 2);
        // A null image produces no asset.
        QVERIFY(!PHPhotoLibrary::saveImage(QImage()));
    }

    void sourcesAvailableWhenTheFolderCanBeMade() {
        QVERIFY(!UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::camera));
        QVERIFY(UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::savedPhotosAlbum));
        // init removed the folder, so its existence here shows the availability check created it.
        QVERIFY(QDir(PHPhotoLibrary::libraryPath()).exists());
        // A file where the folder should be: no library.
        QDir(PHPhotoLibrary::libraryPath()).removeRecursively();
        QFile blocker(PHPhotoLibrary::libraryPath());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(!UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::savedPhotosAlbum));
        QVERIFY(!UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::photoLibrary));
        // Removes the blocking file so later tests can make the folder again.
        QFile::remove(PHPhotoLibrary::libraryPath());
    }
};

class TestImagePicker : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { View::setAnimationsEnabled(false); }
    void init() { QDir(PHPhotoLibrary::libraryPath()).removeRecursively(); }

    // Without editing, a single click answers at once with the original image and the file URL of
    // the newest photo.
    void aTapPicksThePhotoAsTaken() {
        const QDateTime now = QDateTime::currentDateTime();
        const QString path = writePhoto("wide.jpg", jpeg(80, 40), now);
        writePhoto("old.jpg", jpeg(20, 20), now.addDays(-1));
        RecordingDelegate delegate;
        UIImagePickerController picker;
        picker.setDelegate(&delegate);
        picker.setSourceType(UIImagePickerControllerSourceType::savedPhotosAlbum);
        picker.view()->resize(390, 700);
        picker.view()->show();
        QVERIFY(QTest::qWaitForWindowExposed(picker.view()));
        auto* grid = picker.view()->findChild<QListView*>("photoGrid");
        QVERIFY(grid);
        QCOMPARE(grid->model()->rowCount(), 2);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());

        QCOMPARE(delegate.answers, 1);
        QCOMPARE(pickedSize(delegate.info, UIImagePickerControllerOriginalImage), QSize(80, 40));
        QVERIFY(!delegate.info.contains(UIImagePickerControllerEditedImage));
        QCOMPARE(delegate.info.value(UIImagePickerControllerImageURL).toUrl(), QUrl::fromLocalFile(path));
        // One answer per picker.
        picker.pickAssetAtIndex(1);
        QCOMPARE(delegate.answers, 1);
    }

    void editingCutsTheChosenSquare() {
        writePhoto("wide.jpg", jpeg(80, 40), QDateTime::currentDateTime());
        RecordingDelegate delegate;
        UIImagePickerController picker;
        picker.setDelegate(&delegate);
        picker.setAllowsEditing(true);
        picker.view()->resize(390, 700);
        picker.view()->show();
        picker.pickAssetAtIndex(0);
        // With editing on, picking opens the crop view instead of answering.
        QCOMPARE(delegate.answers, 0);
        PhotoCropView* crop = picker.cropView();
        QVERIFY(crop->isVisible());
        // The starting crop is the largest centred square: (80 − 40) / 2 gives x = 20.
        QCOMPARE(crop->cropRect(), QRect(20, 0, 40, 40));
        // Dragging the frame moves it, inside the picture only.
        const QPoint centre = crop->rect().center();
        QTest::mousePress(crop, Qt::LeftButton, {}, centre);
        // The move event is built by hand so it carries the held left button.
        QMouseEvent move(QEvent::MouseMove, centre + QPoint(-300, 0), crop->mapToGlobal(centre + QPoint(-300, 0)),
                         Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(crop, &move);
        QTest::mouseRelease(crop, Qt::LeftButton, {}, centre + QPoint(-300, 0));
        // A drag 300 points left is clamped at the picture's edge, x = 0.
        QCOMPARE(crop->cropRect(), QRect(0, 0, 40, 40));

        picker.chooseCrop();
        QCOMPARE(delegate.answers, 1);
        QCOMPARE(pickedSize(delegate.info, UIImagePickerControllerOriginalImage), QSize(80, 40));
        QCOMPARE(pickedSize(delegate.info, UIImagePickerControllerEditedImage), QSize(40, 40));
        QCOMPARE(delegate.info.value(UIImagePickerControllerCropRect).toRect(), QRect(0, 0, 40, 40));
        // The cut is the red top-left quadrant of the picture.
        const QImage edited = delegate.info.value(UIImagePickerControllerEditedImage).value<UIImage>().toImage();
        QVERIFY(PDFFixtures::sameColour(edited.pixel(10, 10), qRgb(255, 0, 0)));
    }

    void emptyLibraryAndCancel() {
        RecordingDelegate delegate;
        UIImagePickerController picker;
        picker.setDelegate(&delegate);
        QVERIFY(picker.view()->findChild<QWidget*>("emptyLabel"));
        QVERIFY(picker.assets().isEmpty());
        // Picking index 0 in an empty library answers nothing.
        picker.pickAssetAtIndex(0);
        QCOMPARE(delegate.answers, 0);
        picker.cancel();
        QVERIFY(delegate.cancelled);
    }

    void answersWithAGivenPicture() {
        RecordingDelegate delegate;
        UIImagePickerController picker;
        picker.setDelegate(&delegate);
        picker.setAllowsEditing(true);
        // A given original and edited picture are passed to the delegate as they are.
        picker.finishPickingWithImage(UIImage(PDFFixtures::quadrants(30, 20)), UIImage(PDFFixtures::quadrants(10, 10)));
        QCOMPARE(pickedSize(delegate.info, UIImagePickerControllerOriginalImage), QSize(30, 20));
        QCOMPARE(pickedSize(delegate.info, UIImagePickerControllerEditedImage), QSize(10, 10));
    }
};

int main(int argc, char** argv) {
    // User folders are isolated before the application is created, so the library path points into
    // the test's own space.
    TestSupport::isolateUserFolders();
    QApplication app(argc, argv);
    // A fixed 96 DPI keeps pixel sizes the same on every machine.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestPhotoLibrary library;
    TestImagePicker picker;
    // The two results are ORed, so a failure in either object shows in the exit code.
    return QTest::qExec(&library, argc, argv) | QTest::qExec(&picker, argc, argv);
}

#include "test_photo_library.moc"
