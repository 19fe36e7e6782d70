/*
 * Tests a multi-photo picker against a library folder that is refilled before each test with four
 * JPEGs, photo i dated i days back. Each test presents the picker on a PresentingScreen and drives
 * it by mouse clicks, direct tap calls, key presses or accessibility actions. It then checks the
 * pick numbers the picker shows, the callbacks it fires and the accessible text of its grid cells.
 * paths_ maps each seed index to its file path, so expected results name photos by the order they
 * were written. The last test checks description() for one asset and for lists.
 */
#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include "platform/media/MultiPhotoPickerController.h"
#include "platform/media/PHAssetDescription.h"
#include "platform/pdf/PDFFixtures.h"
#include "platform/ui/PresentingScreen.h"
#include "platform/ui/UIView.h"
#include "support/TestMain.h"

namespace {

// Writes the bytes into the library folder, creating the folder first, and sets the modification
// time ageInDays back so a test controls how photos are dated. Returns the full path, which is
// what the expected asset identifiers are compared with.
QString writePhoto(const QString& name, const QByteArray& bytes, int ageInDays) {
    const QString path = QDir(PHPhotoLibrary::libraryPath()).filePath(name);
    QDir().mkpath(PHPhotoLibrary::libraryPath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.flush();
    file.setFileTime(QDateTime::currentDateTime().addDays(-ageInDays), QFileDevice::FileModificationTime);
    return path;
}

// Keeps list order, so a finish or cancel list can be compared directly with entries of paths_.
QStringList pathsOf(const QList<PHAsset>& assets) {
    QStringList paths;
    for (const PHAsset& asset : assets) paths << asset.localIdentifier;
    return paths;
}

}  // namespace

class TestMultiPhotoPicker : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Turns view animations off so presenting and dismissing happen without animated transitions.
    void initTestCase() { View::setAnimationsEnabled(false); }

    // Runs before every test: photo p0 is dated now and p3 three days back. insert overwrites the
    // same four keys each run, so paths_ never grows.
    void init() {
        QDir(PHPhotoLibrary::libraryPath()).removeRecursively();
        for (int i = 0; i < 4; ++i)
            paths_.insert(i, writePhoto(QStringLiteral("p%1.jpg").arg(i),
                                        PDFFixtures::encoded(PDFFixtures::quadrants(8, 8), "JPEG"), i));
    }

    // With a limit of 2: row 2 is picked by click, then row 0, row 1 is refused, row 2 is unpicked
    // and row 3 is picked.
    void selectsInTapOrderUpToTheMaximum() {
        PresentingScreen screen;
        auto* picker = new MultiPhotoPickerController;
        picker->setMaxSelection(2);
        QStringList events;
        picker->onSelect = [&](const PHAsset& asset) { events << "select " + asset.localIdentifier; };
        picker->onDeselect = [&](const PHAsset& asset) { events << "deselect " + asset.localIdentifier; };
        QList<PHAsset> finished;
        picker->onFinish = [&](const QList<PHAsset>& assets) { finished = assets; };
        // The guard turns null once the picker is deleted, which is how the test sees that
        // finishing disposes of it.
        QPointer<MultiPhotoPickerController> alive(picker);
        screen.controller.presentViewController(picker, true);

        auto* done = picker->view()->findChild<QPushButton*>("doneButton");
        // Done stays disabled while nothing is picked.
        QVERIFY(!done->isEnabled());
        auto* grid = picker->view()->findChild<QListView*>("photoGrid");
        QCOMPARE(grid->model()->rowCount(), 4);
        // The first pick goes through a real click on the cell centre so the grid's mouse handling
        // is covered. Later picks use tapAssetAtIndex.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(2, 0)).center());
        picker->tapAssetAtIndex(0);
        // Numbers follow tap order, not row order: row 2 was tapped first and gets 1, row 0 gets
        // 2.
        QCOMPARE(picker->selectionNumberAtIndex(2), 1);
        QCOMPARE(picker->selectionNumberAtIndex(0), 2);
        // A third is refused and the limit is said; dropping one makes room again.
        picker->tapAssetAtIndex(1);
        QVERIFY(picker->isLimitNoteShown());
        // A number of 0 means the photo is not picked.
        QCOMPARE(picker->selectionNumberAtIndex(1), 0);
        // Tapping a picked photo again unpicks it. That frees a slot, and the limit note goes
        // away.
        picker->tapAssetAtIndex(2);
        QVERIFY(!picker->isLimitNoteShown());
        picker->tapAssetAtIndex(3);
        // The refused tap on row 1 fires no callback at all.
        QCOMPARE(events, QStringList({"select " + paths_[2], "select " + paths_[0], "deselect " + paths_[2],
                                      "select " + paths_[3]}));
        QCOMPARE(done->text(), QStringLiteral("Done (2)"));

        done->click();
        // The finished list keeps tap order and leaves out the unpicked row 2.
        QCOMPARE(pathsOf(finished), QStringList({paths_[0], paths_[3]}));
        // QTRY polls, so the deletion may happen after click() has returned.
        QTRY_VERIFY(!alive);
        QVERIFY(!screen.controller.presentedViewController());
    }

    // Photos of the same minute are told apart; Enter and Space on the current photo and a
    // reader's toggle pick as a tap does, and the reader hears which photos are picked.
    void photosArePickedByKeysAndByAReader() {
        // A fifth photo with the same age as p0, so two photos share a date and their accessible
        // names must still differ.
        writePhoto(QStringLiteral("twin.jpg"), PDFFixtures::encoded(PDFFixtures::quadrants(8, 8), "JPEG"), 0);
        PresentingScreen screen;
        auto* picker = new MultiPhotoPickerController;
        picker->setMaxSelection(50);
        screen.controller.presentViewController(picker, true);
        auto* grid = picker->view()->findChild<QListView*>("photoGrid");
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(grid);
        QCOMPARE(list->role(), QAccessible::List);
        QStringList names;
        for (int i = 0; i < list->childCount(); ++i) {
            QAccessibleInterface* cell = list->child(i);
            if (cell->role() == QAccessible::ListItem) names.append(cell->text(QAccessible::Name));
        }
        QCOMPARE(names.size(), 5);
        // Building a set from the names proves that all five names are distinct.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 5);

        // Key clicks go to the active window, so the test waits for activation before sending any.
        screen.controller.view()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(screen.controller.view()));
        grid->setFocus(Qt::TabFocusReason);
        // Starting at row 0: Right and Space pick row 1 as number 1, then Right and Return pick
        // row 2 as number 2.
        grid->setCurrentIndex(grid->model()->index(0, 0));
        QWindow* window = screen.controller.view()->windowHandle();
        QTest::keyClick(window, Qt::Key_Right);
        QTest::keyClick(window, Qt::Key_Space);
        QCOMPARE(picker->selectionNumberAtIndex(1), 1);
        QTest::keyClick(window, Qt::Key_Right);
        QTest::keyClick(window, Qt::Key_Return);
        QCOMPARE(picker->selectionNumberAtIndex(2), 2);

        // Finds a cell by the one-based prefix "Photo N,", so row 1 matches "Photo 2,". The comma
        // keeps "Photo 1," from matching "Photo 10,". Returns null if no cell matches.
        auto cellAt = [&](int row) {
            for (int i = 0; i < list->childCount(); ++i) {
                QAccessibleInterface* cell = list->child(i);
                if (cell->text(QAccessible::Name).startsWith(QStringLiteral("Photo %1,").arg(row + 1))) return cell;
            }
            return static_cast<QAccessibleInterface*>(nullptr);
        };
        // The accessible selected state mirrors the picks.
        QVERIFY(cellAt(1)->state().selected);
        QVERIFY(!cellAt(0)->state().selected);
        // The description is the bare file name of the asset's path.
        QCOMPARE(cellAt(0)->text(QAccessible::Description),
                 QFileInfo(picker->assets().at(0).localIdentifier).fileName());
        const QString toggle = QAccessibleActionInterface::toggleAction();
        // Toggling the unpicked row 0 picks it as the third photo.
        cellAt(0)->actionInterface()->doAction(toggle);
        QCOMPARE(picker->selectionNumberAtIndex(0), 3);
        // Unpicking row 1 renumbers row 2 from 2 to 1, so the numbers stay gapless.
        cellAt(1)->actionInterface()->doAction(toggle);
        QCOMPARE(picker->selectionNumberAtIndex(1), 0);
        QCOMPARE(picker->selectionNumberAtIndex(2), 1);
        QVERIFY(!cellAt(1)->state().selected);
        QVERIFY(cellAt(0)->state().selected && cellAt(2)->state().selected);
    }

    void cancelHandsOverTheSelectionAndCloses() {
        PresentingScreen screen;
        // A preselected photo that is no longer in the library is dropped.
        auto* picker =
            new MultiPhotoPickerController({PHAsset{paths_[1], {}}, PHAsset{QStringLiteral("/gone.jpg"), {}}});
        picker->setMaxSelection(50);
        // Seeded with one empty asset, so the comparison proves that onCancel replaced the list.
        QList<PHAsset> cancelled{PHAsset{}};
        bool finished = false;
        picker->onCancel = [&](const QList<PHAsset>& assets) { cancelled = assets; };
        picker->onFinish = [&](const QList<PHAsset>&) { finished = true; };
        QPointer<MultiPhotoPickerController> alive(picker);
        screen.controller.presentViewController(picker, true);
        QCOMPARE(picker->selectionNumberAtIndex(1), 1);
        // Cancel hands over the current picks: only paths_[1], after the missing file was dropped.
        picker->view()->findChild<QPushButton*>("cancelButton")->click();
        QCOMPARE(pathsOf(cancelled), QStringList({paths_[1]}));
        // done() after a cancel must not reach onFinish.
        picker->done();
        QVERIFY(!finished);
        QTRY_VERIFY(!alive);
    }

    void descriptionsNameTheFile() {
        const PHAsset asset{QStringLiteral("/p/a.jpg"), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))};
        // The date is printed in ISO form without a time zone.
        QCOMPARE(description(asset),
                 QStringLiteral("<PHAsset localIdentifier=/p/a.jpg creationDate=2024-03-05T14:07:09>"));
        // A list is its items' descriptions joined by ", " inside brackets; an empty list gives
        // "[]".
        QCOMPARE(description(QList<PHAsset>{asset, asset}), "[" + description(asset) + ", " + description(asset) + "]");
        QCOMPARE(description(QList<PHAsset>{}), QStringLiteral("[]"));
    }

private:
    // Seed index to full path, refilled by init before each test.
    QMap<int, QString> paths_;
};

TAVRICK_TEST_MAIN(TestMultiPhotoPicker)
#include "test_multi_photo_picker.moc"
