/*
 * Grabs PNG pictures of the app's screens into the folder named by TAVRICK_GRAB_DIR, and skips
 * every case when that variable is unset. initTestCase writes three PDFs into the temporary folder
 * picks_, and the picker steps hand these to document pickers; home() fills the app's own
 * documents folder with its documents. Each slot launches its own app, either as a LaunchedApp or
 * through a ToolsTab, and drives it by taps, picks and direct calls, calling save after each state
 * it wants pictured. openTool and pick join the usual steps: tap a tile, wait for its screen, grab
 * it empty, then answer its picker.
 */
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>

#include "../conversions/ConversionsFixture.h"
#include "app/TabBarVC.h"
#include "conversions/ContactsToPDFVC.h"
#include "conversions/ConvertionsVC.h"
#include "conversions/EditTextVC.h"
#include "documents/DocumentPreviewViewController.h"
#include "documents/HomeVC.h"
#include "documents/LocalFileManager.h"
#include "pagetools/DeletePDFPagesTableViewCell.h"
#include "pagetools/DeletePDFPagesVC.h"
#include "pagetools/FixedRangePDFVC.h"
#include "pagetools/LockPDFVC.h"
#include "pagetools/OrganizedPDFVC.h"
#include "pagetools/PDFToPhotosVC.h"
#include "pagetools/SelectedFilesVC.h"
#include "pagetools/SplitPDFVC.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/CNContactStore.h"
#include "platform/media/MultiPhotoPickerController.h"
#include "platform/media/PHPhotoLibrary.h"
#include "platform/media/VNDocumentCameraViewController.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIDocumentPickerViewController.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "support/TableGestures.h"
#include "support/TestMain.h"

using namespace TableGestures;

namespace {

// An empty value makes initTestCase skip the whole case, so save never writes to a bare
// "/name.png".
QString dir() {
    return qEnvironmentVariable("TAVRICK_GRAB_DIR");
}
// The app's documents folder as LocalFileManager reports it; home() empties it and addDocument
// writes into it.
QString appFolder() {
    return urlPath(LocalFileManager().rootFolderURL());
}

void writePdf(const QString& path, int pages) {
    QPdfWriter writer(path);
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int i = 0; i < pages; ++i) {
        if (i > 0) writer.newPage();
        painter.setFont(QFont("DejaVu Sans", 28));
        painter.drawText(72, 100, QStringLiteral("Page %1").arg(i + 1));
        painter.setFont(QFont("DejaVu Sans", 10));
        for (int l = 0; l < 30; ++l)
            painter.drawText(72, 150 + l * 16,
                             QStringLiteral("Lorem ipsum dolor sit amet, consectetur adipiscing elit %1").arg(l));
    }
}

// Writes the PDF into the app's folder and asks LocalFileManager for its thumbnail straight away,
// so the list has one ready.
QString addDocument(const QString& name, int pages) {
    const QString path = appFolder() + "/" + name + ".pdf";
    writePdf(path, pages);
    LocalFileManager().generateThumbnail(fileURLWithPath(path));
    // Spaces the files' write times 20 ms apart, so documents added one after another do not share
    // a time.
    QThread::msleep(20);
    return path;
}

// Each photo's hue steps 40 degrees from the last and wraps after nine photos (photo index 3 gets
// hue 120). Its number, counted from 1, is drawn in the middle, and it is saved as photoN.jpg in
// the PHPhotoLibrary folder.
void writePhotos(int count) {
    QDir().mkpath(PHPhotoLibrary::libraryPath());
    for (int i = 0; i < count; ++i) {
        QImage image(300, 400, QImage::Format_RGB32);
        image.fill(QColor::fromHsv((i * 40) % 360, 160, 220));
        QPainter p(&image);
        p.setFont(QFont("DejaVu Sans", 60));
        p.drawText(image.rect(), Qt::AlignCenter, QString::number(i + 1));
        p.end();
        image.save(QDir(PHPhotoLibrary::libraryPath()).filePath(QStringLiteral("photo%1.jpg").arg(i)), "JPEG");
    }
}

// Writes one vCard 3.0 file per name into the contact store's people folder. Each "Family;Given"
// pair fills the N field, and the index gives every card its own phone ending and email. A failed
// open stops this function early through QVERIFY.
void writeContacts() {
    const QString folder = QDir(CNContactStore::storePath()).filePath("people");
    QDir().mkpath(folder);
    const QStringList names = {"Lee;Ann", "Ng;Bo", "Smith;Carla", "Okafor;Dayo", "Ivanova;Elena", "Rossi;Franco"};
    for (int i = 0; i < names.size(); ++i) {
        QFile file(QDir(folder).filePath(QStringLiteral("%1.vcf").arg(i)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + names[i].toUtf8() + ";;;\r\nTEL:+1 555 010" +
                   QByteArray::number(i) + "\r\nEMAIL:person" + QByteArray::number(i) +
                   "@example.org\r\nEND:VCARD\r\n");
    }
}

// Waits while processing events, so queued reloads, layouts and timers can run before the next
// step.
void settle(int ms = 200) {
    QTest::qWait(ms);
}

}  // namespace

class ScreenGrabs : public QObject {
    Q_OBJECT

    QTemporaryDir picks_;

    // The 300 ms settle lets repaints land before grab renders the window. The picture is saved as
    // dir()/name.png, and an existing file of that name is written over.
    void save(UIWindow* window, const QString& name) {
        settle(300);
        window->grab().save(dir() + "/" + name + ".png");
    }

    // The screen on top of the tools tab's navigation stack. openTool and the slots poll it to
    // learn when a tool's screen has been pushed.
    UIViewController* top(ToolsTab& tools) { return tools.grid->navigationController()->topViewController(); }

    // Taps the tile, waits for its screen and grabs it before anything is picked.
    template <typename Screen>
    Screen* openTool(ToolsTab& tools, int section, int item, const QString& emptyName) {
        // Returns null on the first failure: the tile tap fails, or no Screen reaches the top
        // within qWaitFor's default wait. The callers' QVERIFY(screen && ...) catches both cases.
        if (!tools.tap(section, item)) return nullptr;
        if (!QTest::qWaitFor([&] { return qobject_cast<Screen*>(top(tools)) != nullptr; })) return nullptr;
        // The empty grab comes before anything is picked, and is taken under the caller's name.
        save(tools.app.window(), emptyName);
        return qobject_cast<Screen*>(top(tools));
    }
    // Taps the pick button and answers the picker with one of the prepared files.
    bool pick(UIViewController* screen, UIButton* button, const QString& name) {
        // After the click it polls until the presented controller is a document picker. The lambda
        // stores the cast so the picker can be used after the wait; false means no picker ever
        // appeared.
        QTest::mouseClick(button, Qt::LeftButton);
        UIDocumentPickerViewController* picker = nullptr;
        if (!QTest::qWaitFor([&] {
                return (picker = qobject_cast<UIDocumentPickerViewController*>(screen->presentedViewController()));
            })) {
            return false;
        }
        // The name is resolved inside picks_, so only files written in initTestCase can be picked
        // this way.
        picker->pickDocumentsAtURLs({fileURLWithPath(picks_.filePath(name))});
        return true;
    }

private Q_SLOTS:
    void initTestCase() {
        // A skip in initTestCase skips every slot of the case.
        if (dir().isEmpty()) QSKIP("set TAVRICK_GRAB_DIR to grab the screens");
        // Set before any app is launched in this process, so every later launch sees it.
        qputenv("SANE_CONFIG_DIR", TEST_DATA_DIR "/sane");
        View::setAnimationsEnabled(false);
        // With this setting a long swipe asks before deleting; home() grabs that question as
        // home-delete-ask.
        UserDefaults::standard().setValue("askOnSwipeDelete", true);
        // Ten pages.pdf feeds split, delete pages and organize; the other two feed merge, lock,
        // unlock and PDF to photos.
        writePdf(picks_.filePath("Report.pdf"), 3);
        writePdf(picks_.filePath("Invoice 2024.pdf"), 2);
        writePdf(picks_.filePath("Ten pages.pdf"), 10);
    }

    void home() {
        // The folder is emptied so the first launch shows the empty state. The inner block ends
        // that app before documents are added, so the second launch lists all three.
        QDir(appFolder()).removeRecursively();
        {
            LaunchedApp app;
            auto* tabs = app.container()->findChild<TabBarVC*>();
            tabs->setSelectedIndex(2);
            save(app.window(), "home-empty");
        }
        addDocument("Annual report", 3);
        addDocument("Invoice March 2024 with a rather long name that goes on", 1);
        addDocument("Notes", 12);
        LaunchedApp app;
        auto* home = app.container()->findChild<HomeVC*>();
        auto* tabs = app.container()->findChild<TabBarVC*>();
        tabs->setSelectedIndex(0);
        tabs->setSelectedIndex(2);
        // Page counts arrive after the rows are listed, so the grab waits until all three models
        // have one.
        QTRY_COMPARE(home->viewModels.size(), 3);
        QTRY_VERIFY(std::all_of(home->viewModels.cbegin(), home->viewModels.cend(),
                                [](const auto& file) { return !file->pagesCount.isEmpty(); }));
        save(app.window(), "home-list");
        app.container()->showLeftMenu(false);
        save(app.window(), "side-menu");
        app.container()->hideMenu(false);
        settle();
        // A 150-pixel swipe only reveals the row's actions; tapping Rename then opens the alert
        // grabbed next.
        swipeLeft(home->tableView, 0, 150);
        save(app.window(), "home-swipe");
        tapRevealedAction(home->tableView, "Rename");
        save(app.window(), "rename-alert");
        // When no alert is presented the cast yields null, nothing is tapped and the run goes on.
        if (auto* alert = qobject_cast<UIAlertController*>(home->presentedViewController()))
            alert->tapActionWithTitle("Cancel");
        settle();
        // The long swipe, 80% of the list's width, brings up the delete question. Answering No
        // keeps the first document, which the preview below opens.
        swipeLeft(home->tableView, 0, home->tableView->viewport()->width() * 0.8);
        save(app.window(), "home-delete-ask");
        if (auto* alert = qobject_cast<UIAlertController*>(home->presentedViewController()))
            alert->tapActionWithTitle("No");
        settle();
        // Preview
        QTest::mouseClick(home->tableView->viewport(), Qt::LeftButton, {}, rowCenter(home->tableView, 0).toPoint());
        settle(400);
        save(app.window(), "preview");
        auto* preview = qobject_cast<DocumentPreviewViewController*>(home->navigationController()->topViewController());
        QVERIFY(preview);
        // The delete sheet is grabbed and then cancelled, so the preview stays open for the draw
        // button.
        QTest::mouseClick(preview->view()->findChild<QToolButton*>("deleteButton"), Qt::LeftButton);
        save(app.window(), "preview-delete-sheet");
        if (auto* a = qobject_cast<UIAlertController*>(preview->presentedViewController()))
            a->tapActionWithTitle("Cancel");
        settle(400);
        QTest::mouseClick(preview->view()->findChild<QToolButton*>("drawButton"), Qt::LeftButton);
        settle(500);
        save(app.window(), "markup-editor");
    }

    // The app's folder is not cleared, so the documents home() added are still there. Merge is
    // presented from the home screen, and its picker is answered with two files at once.
    void merge() {
        LaunchedApp app;
        auto* home = app.container()->findChild<HomeVC*>();
        auto* tabs = app.container()->findChild<TabBarVC*>();
        tabs->setSelectedIndex(2);
        QTest::mouseClick(home->mergrPDFbtn, Qt::LeftButton);
        auto* screen = qobject_cast<SelectedFilesVC*>(home->presentedViewController());
        QVERIFY(screen);
        save(app.window(), "merge-empty");
        QTest::mouseClick(screen->selectPDFBtn, Qt::LeftButton);
        auto* picker = qobject_cast<UIDocumentPickerViewController*>(screen->presentedViewController());
        QVERIFY(picker);
        save(app.window(), "document-picker");
        picker->pickDocumentsAtURLs(
            {fileURLWithPath(picks_.filePath("Report.pdf")), fileURLWithPath(picks_.filePath("Invoice 2024.pdf"))});
        save(app.window(), "merge-files");
    }

    // Tile (4, 0) presents a picker straight away instead of pushing a screen. The split screen
    // appears only after the pick. The fixed-range screen is reached by calling its handler
    // directly.
    void split() {
        ToolsTab tools;
        QVERIFY(tools.tap(4, 0));
        QVERIFY(tools.picker());
        tools.picker()->pickDocumentsAtURLs({fileURLWithPath(picks_.filePath("Ten pages.pdf"))});
        QTRY_VERIFY(qobject_cast<SplitPDFVC*>(top(tools)));
        save(tools.app.window(), "split");
        auto* screen = qobject_cast<SplitPDFVC*>(top(tools));
        QTest::mouseClick(screen->extractAllPagesSelectionBtn, Qt::LeftButton);
        save(tools.app.window(), "split-selected");
        screen->handlefixedRange(nullptr);
        QTRY_VERIFY(qobject_cast<FixedRangePDFVC*>(top(tools)));
        save(tools.app.window(), "fixed-range");
    }

    // card(1) and card(3) are pages 2 and 4. Clicking their uncheck buttons marks those pages for
    // deletion before the grab.
    void deletePages() {
        ToolsTab tools;
        auto* screen = openTool<DeletePDFPagesVC>(tools, 4, 2, "delete-pages-empty");
        QVERIFY(screen && pick(screen, screen->choosePDFBtn, "Ten pages.pdf"));
        auto card = [&](int row) {
            return static_cast<DeletePDFPagesTableViewCell*>(
                screen->collectionView->cellForItemAtIndexPath(IndexPath::forRow(row)));
        };
        QTest::mouseClick(card(1)->uncheckBtn, Qt::LeftButton);
        QTest::mouseClick(card(3)->uncheckBtn, Qt::LeftButton);
        save(tools.app.window(), "delete-pages");
    }

    // The first ToolsTab lives in its own block, so that app ends before the second one starts.
    void organizeAndPdfToPhotos() {
        {
            ToolsTab tools;
            auto* screen = openTool<OrganizedPDFVC>(tools, 4, 1, "organize-empty");
            QVERIFY(screen && pick(screen, screen->addFilefloatingBtn, "Ten pages.pdf"));
            save(tools.app.window(), "organize");
        }
        ToolsTab tools;
        auto* screen = openTool<PDFToPhotosVC>(tools, 3, 0, "pdf-to-photos-empty");
        QVERIFY(screen && pick(screen, screen->addFilefloatingBtn, "Report.pdf"));
        save(tools.app.window(), "pdf-to-photos");
    }

    // After the first pick, a second file is added through the custom view of the first right bar
    // button item, so the picture shows two files.
    void lock() {
        ToolsTab tools;
        auto* screen = openTool<LockPDFVC>(tools, 2, 0, "lock-empty");
        QVERIFY(screen && pick(screen, screen->importFileFloatingBtn, "Report.pdf"));
        auto* plus = qobject_cast<UIButton*>(screen->navigationItem().rightBarButtonItems().value(0)->customView());
        QVERIFY(pick(screen, plus, "Invoice 2024.pdf"));
        save(tools.app.window(), "lock-files");
        QTest::mouseClick(screen->ConvertBtn, Qt::LeftButton);
        save(tools.app.window(), "lock-password");
    }

    // Tile (2, 1) presents a picker at once; it is grabbed before picking, then 400 ms are allowed
    // for the result.
    void unlock() {
        ToolsTab tools;
        QVERIFY(tools.tap(2, 1));
        QVERIFY(tools.picker());
        save(tools.app.window(), "single-picker");
        tools.picker()->pickDocumentsAtURLs({fileURLWithPath(picks_.filePath("Report.pdf"))});
        settle(400);
        save(tools.app.window(), "unlock-result");
    }

    // The contacts are written before the app launches. Triggering the text screen's first right
    // bar button must bring up the contacts screen.
    void textAndContacts() {
        writeContacts();
        ToolsTab tools;
        QVERIFY(tools.tap(1, 4));
        QTRY_VERIFY(qobject_cast<EditTextVC*>(top(tools)));
        save(tools.app.window(), "text-to-pdf-empty");
        auto* screen = qobject_cast<EditTextVC*>(top(tools));
        screen->textView->setText("Shopping list\n\n- Milk\n- Bread\n- Apples");
        save(tools.app.window(), "text-to-pdf");
        top(tools)->navigationItem().rightBarButtonItems().value(0)->trigger();
        QTRY_VERIFY(qobject_cast<ContactsToPDFVC*>(top(tools)));
        settle(400);
        save(tools.app.window(), "contacts");
    }

    // Seven photos are written; index 2 is tapped before index 0, so the selected grab shows that
    // order.
    void photos() {
        writePhotos(7);
        ToolsTab tools;
        QVERIFY(tools.tap(0, 1));
        MultiPhotoPickerController* picker = nullptr;
        QTRY_VERIFY((picker = qobject_cast<MultiPhotoPickerController*>(tools.grid->presentedViewController())));
        settle(400);
        save(tools.app.window(), "photo-picker");
        picker->tapAssetAtIndex(2);
        picker->tapAssetAtIndex(0);
        save(tools.app.window(), "photo-picker-selected");
    }

    // The longer timeouts allow for the camera screen to open and for each scan to finish. Each
    // scan must add exactly one page.
    void camera() {
        ToolsTab tools;
        QVERIFY(tools.tap(0, 2));
        VNDocumentCameraViewController* camera = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (camera = qobject_cast<VNDocumentCameraViewController*>(tools.grid->presentedViewController())), 10000);
        settle(500);
        save(tools.app.window(), "camera");
        camera->scan();
        QTRY_VERIFY_WITH_TIMEOUT(camera->pageCount() == 1, 20000);
        camera->scan();
        QTRY_VERIFY_WITH_TIMEOUT(camera->pageCount() == 2, 20000);
        save(tools.app.window(), "camera-pages");
    }
};

TAVRICK_TEST_MAIN(ScreenGrabs)

#include "test_screen_grabs.moc"
