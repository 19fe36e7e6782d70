/*
 * Tests the lock screen (LockPDFVC), pushed onto a navigation stack in a fresh window for each
 * slot. Picked files are copied into a temp SelectedFiles folder and listed as rows. The convert
 * button asks for a password in an alert, and each readable file is written as a locked PDF into
 * the app folder. The helpers below push the screen, answer its document picker, read its list and
 * open the password prompt. Other slots call the static lockDocument directly to check naming,
 * refusals and that failures leave no file behind.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWindow>

#include "../conversions/ConversionsFixture.h"
#include "../documents/DocumentFixtures.h"
#include "app/Storyboards.h"
#include "documents/FileNaming.h"
#include "documents/LocalFileManager.h"
#include "pagetools/LockPDFVC.h"
#include "pagetools/PDFToZipTVCell.h"
#include "platform/foundation/URL.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"
#include "support/ConsoleCapture.h"
#include "support/TestMain.h"

namespace {

// Password shared by the lock tests; it holds characters outside ASCII, and the console lines of a
// lock are checked never to contain it.
const QString kPassword = QStringLiteral("gr\u00FC\u00DFe \u20AC\u5BC6");

// Folder the locked documents are written into; init removes it so each slot starts with none.
QString appFolder() {
    return urlPath(LocalFileManager().rootFolderURL());
}

// Folder the screen copies picked files into; the slots expect each copy to be named after its
// picked file, with a suffix such as " (2)" when that name is taken.
QString tempFolder() {
    return urlPath(FileManager::defaultManager().documentDirectoryURL()) + "/SelectedFiles";
}

// Only the PDFs in the app folder, sorted by name, so a slot can compare the first and second
// output by position.
QStringList lockedDocuments() {
    return QDir(appFolder()).entryList({"*.pdf"}, QDir::Files, QDir::Name);
}

// Opens path with password: the page count, or -1 when it does not open with it.
int pagesWithPassword(const QString& path, const QString& password) {
    // A document that opens without any password also gives -1, because isLocked must be true
    // first, so a copy written unprotected never passes as locked.
    const auto document = PDFDocument::fromPath(path);
    if (!document || !document->isLocked() || !document->unlockWithPassword(password)) return -1;
    return document->pageCount();
}

}  // namespace

// Each slot gets a new window whose root is a navigation controller; picks_ holds the source PDFs
// for the whole run, apart from the folders the screen writes to.
class LockTest : public QObject {
    Q_OBJECT

    QTemporaryDir picks_;
    // Rebuilt in init and reset in cleanup, so no slot sees an earlier slot's window or screens.
    std::unique_ptr<UIWindow> window_;
    // Root of window_'s stack; pushLockScreen pushes onto it, and the slots read its view
    // controllers to see whether the screen closed itself.
    UINavigationController* navigation_ = nullptr;

    // Writes a PDF of the given page count under picks_ and returns its path; the page counts let
    // a slot tell same-named files apart after they are copied.
    QString pickable(const QString& name, int pages) {
        const QString path = picks_.filePath(name);
        Fixtures::writePdf(path, pages);
        return path;
    }

    // Pushes without animation, so the screen has loaded and tried to empty the temp folder by the
    // time this returns, which the first slot checks straight after.
    LockPDFVC* pushLockScreen() {
        LockPDFVC* screen = LockPDFVC::instantiate();
        navigation_->pushViewController(screen, false);
        return screen;
    }

    // The picker the screen presents (on the next turn of the main queue), answered with paths.
    static bool pick(LockPDFVC* screen, const QStringList& paths) {
        UIDocumentPickerViewController* picker = nullptr;
        // qWaitFor keeps the event loop running until the picker is presented or the default
        // timeout passes, and gives false on timeout.
        if (!QTest::qWaitFor([&] {
                return picker = qobject_cast<UIDocumentPickerViewController*>(screen->presentedViewController());
            })) {
            return false;
        }
        // Only a picker for one file at a time and for PDFs alone is accepted; the merge screen's
        // picker, by contrast, allows several.
        if (picker->allowsMultipleSelection() || picker->documentTypes() != QStringList{UTType::pdf}) return false;
        QList<QUrl> urls;
        for (const QString& path : paths) urls.append(fileURLWithPath(path));
        picker->pickDocumentsAtURLs(urls);
        // Waiting for the picker to go lets the next pick see a newly presented picker rather than
        // this one.
        return QTest::qWaitFor([&] { return !screen->presentedViewController(); });
    }

    // Names as the screen keeps them, in list order; these are the chosen files' names, not their
    // copies', so two rows can both read Report.pdf.
    static QStringList listedNames(LockPDFVC* screen) {
        QStringList names;
        for (const PDFFile& file : screen->urlArays) names.append(file.pdfName);
        return names;
    }

    static UIBarButtonItem* plusItem(LockPDFVC* screen) {
        // value(0) gives null when there is no right item, which is how showsOnlyChoose sees that
        // the plus button is gone.
        return screen->navigationItem().rightBarButtonItems().value(0);
    }

    static bool showsOnlyChoose(LockPDFVC* screen) {
        // The empty state: Choose PDF button shown, convert button hidden and no plus item.
        return !View::isHidden(screen->importFileFloatingBtn) && View::isHidden(screen->ConvertBtn) &&
               !plusItem(screen);
    }

    static UIAlertController* passwordPrompt(LockPDFVC* screen) {
        // Taps convert and waits for the alert it presents; gives null if none appears, so each
        // caller checks it first.
        QTest::mouseClick(screen->ConvertBtn, Qt::LeftButton);
        UIAlertController* alert = nullptr;
        if (!QTest::qWaitFor(
                [&] { return alert = qobject_cast<UIAlertController*>(screen->presentedViewController()); }))
            return nullptr;
        return alert;
    }

private Q_SLOTS:
    void initTestCase() {
        // Animations off so pushes, presentations and dismissals finish without waiting.
        View::setAnimationsEnabled(false);
        registerStoryboards();
    }

    void init() {
        // No locked documents at the start, so lockedDocuments counts only what this slot wrote.
        QDir(appFolder()).removeRecursively();
        window_ = std::make_unique<UIWindow>(QRectF(0, 0, 390, 844));
        navigation_ = new UINavigationController(new UIViewController);
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
    }

    void cleanup() {
        window_.reset();
        // Undoes the idiom set by rowsAreRoundedCards so later slots get the default row height.
        UIDevice::currentDevice().setUserInterfaceIdiom(UIUserInterfaceIdiom::unspecified);
    }

    void firstLoadEmptiesTheTemporaryFolder() {
        // With the temp folder gone the first load cannot clear it: exactly one console line says
        // so, and the screen still opens empty.
        QDir(tempFolder()).removeRecursively();
        ConsoleCapture console;
        LockPDFVC* screen = pushLockScreen();
        QCOMPARE(console.lines().size(), 1);
        QVERIFY(console.lines().first().startsWith("Could not clear temp folder: "));
        QVERIFY(showsOnlyChoose(screen));
        QCOMPARE(screen->importFileFloatingBtn->title(), QStringLiteral("Choose PDF"));
        QCOMPARE(screen->navigationItem().title(), QStringLiteral("Lock PDF"));
        QCOMPARE(screen->navigationItem().leftBarButtonItems().size(), 1);

        // A later load finds the copies of the earlier screen and removes them.
        QVERIFY(QDir().mkpath(tempFolder() + "/left over"));
        Fixtures::writeBytes(tempFolder() + "/old.pdf", "old");
        ConsoleCapture again;
        pushLockScreen();
        QVERIFY(again.lines().isEmpty());
        // The folder itself stays; only what is in it goes.
        QVERIFY(QDir(tempFolder()).exists());
        QCOMPARE(Fixtures::namesIn(tempFolder()), QStringList());
    }

    void toolTilePushesTheScreenAndBackPops() {
        ToolsTab tools;
        QVERIFY(tools.tap(2, 0));
        // The tile pushes onto the tools tab's own navigation stack, not navigation_.
        UINavigationController* navigation = tools.grid->navigationController();
        QTRY_VERIFY(qobject_cast<LockPDFVC*>(navigation->topViewController()));
        UIViewController* screen = navigation->topViewController();
        // The tab bar hides while the screen is on top.
        QVERIFY(screen->hidesBottomBarWhenPushed());
        // The back control is the left item's custom button; clicking it must pop back to the
        // grid.
        QTest::mouseClick(qobject_cast<UIButton*>(screen->navigationItem().leftBarButtonItems().value(0)->customView()),
                          Qt::LeftButton);
        QTRY_COMPARE(navigation->topViewController(), tools.grid);
    }

    void pickRefuseRemoveAndPickAgain() {
        const QString report = pickable("Report.pdf", 1);
        QVERIFY(QDir().mkpath(picks_.filePath("elsewhere")));
        // Same file name in another folder, with 2 pages instead of 1, so its copy can be told
        // apart.
        const QString sameName = pickable("elsewhere/Report.pdf", 2);
        LockPDFVC* screen = pushLockScreen();

        // From the keyboard; once the pick button has gone the focus moves on to the list, not
        // up to the back button.
        for (int i = 0; i < 5 && window_->focusWidget() != screen->importFileFloatingBtn; ++i)
            QTest::keyClick(window_->windowHandle(), Qt::Key_Tab);
        QCOMPARE(window_->focusWidget(), screen->importFileFloatingBtn);
        QTest::keyClick(window_->windowHandle(), Qt::Key_Return);
        QVERIFY(pick(screen, {report}));
        QCOMPARE(listedNames(screen), QStringList{"Report.pdf"});
        QCOMPARE(window_->focusWidget(), screen->tableView);
        // The list holds the copy in the temp folder, under the picked file's own name.
        QCOMPARE(screen->urlArays.first().pdffileURL, fileURLWithPath(tempFolder() + "/Report.pdf"));
        QVERIFY(View::isHidden(screen->importFileFloatingBtn) && !View::isHidden(screen->ConvertBtn));
        QVERIFY(plusItem(screen) && plusItem(screen)->customView());
        // Row 0's cell, kept and reused after the later picks, when it still shows the first file.
        auto* cell = qobject_cast<PDFToZipTVCell*>(screen->tableView->cellForRowAtIndexPath(IndexPath::forRow(0)));
        QVERIFY(cell);
        QCOMPARE(cell->fileNameLbl->text(), QStringLiteral("Report.pdf"));

        // The same file again, through the plus button: refused.
        ConsoleCapture console;
        // The plus button is the right item's custom view.
        QTest::mouseClick(qobject_cast<UIButton*>(plusItem(screen)->customView()), Qt::LeftButton);
        QVERIFY(pick(screen, {report}));
        // Picking the same path again is refused with this console line and a toast, and the list
        // keeps one row.
        QCOMPARE(console.lines(), QStringList{"Already exists! Do nothing"});
        QVERIFY(Toast::visibleTexts().contains("File already selected"));
        QCOMPARE(listedNames(screen), QStringList{"Report.pdf"});

        // Another file of the same name: listed with a copy of its own.
        QTest::mouseClick(qobject_cast<UIButton*>(plusItem(screen)->customView()), Qt::LeftButton);
        QVERIFY(pick(screen, {sameName}));
        QCOMPARE(listedNames(screen), (QStringList{"Report.pdf", "Report.pdf"}));
        // Report.pdf is taken in the temp folder, so the second copy becomes "Report (2).pdf";
        // page counts 1 and 2 show the two copies come from the two different files.
        QCOMPARE(screen->urlArays.at(1).pdffileURL, fileURLWithPath(tempFolder() + "/Report (2).pdf"));
        QCOMPARE(PDFDocument::fromPath(tempFolder() + "/Report.pdf")->pageCount(), 1);
        QCOMPARE(PDFDocument::fromPath(tempFolder() + "/Report (2).pdf")->pageCount(), 2);

        // Removing row 0 also deletes its copy from the temp folder.
        QTest::mouseClick(cell->removeFileBtn, Qt::LeftButton);
        QCOMPARE(screen->urlArays.size(), 1);
        QVERIFY(!QFile::exists(tempFolder() + "/Report.pdf"));
        // The remaining row has moved up to 0, so its cell is looked up again.
        cell = qobject_cast<PDFToZipTVCell*>(screen->tableView->cellForRowAtIndexPath(IndexPath::forRow(0)));
        QVERIFY(cell);
        QTest::mouseClick(cell->removeFileBtn, Qt::LeftButton);
        QVERIFY(screen->urlArays.isEmpty());
        // With the list empty the screen falls back to the Choose PDF state.
        QVERIFY(showsOnlyChoose(screen));

        QTest::mouseClick(screen->importFileFloatingBtn, Qt::LeftButton);
        // Report.pdf is free again in the temp folder, so the new copy takes the plain name and is
        // the 1-page file.
        QVERIFY(pick(screen, {report}));
        QCOMPARE(listedNames(screen), QStringList{"Report.pdf"});
        QCOMPARE(PDFDocument::fromPath(tempFolder() + "/Report.pdf")->pageCount(), 1);
    }

    void cancelledPickerChangesNothing() {
        LockPDFVC* screen = pushLockScreen();
        QTest::mouseClick(screen->importFileFloatingBtn, Qt::LeftButton);
        UIDocumentPickerViewController* picker = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] { return picker = qobject_cast<UIDocumentPickerViewController*>(screen->presentedViewController()); }));
        ConsoleCapture console;
        // Cancelling logs a line and leaves the list empty.
        picker->cancel();
        QTRY_COMPARE(console.lines(), QStringList{"view was cancelled"});
        QVERIFY(showsOnlyChoose(screen));
    }

    void locksEveryReadableFileAndCloses() {
        const QString first = pickable("a.b.pdf", 2);
        const QString broken = picks_.filePath("broken.pdf");
        // A PDF header with no readable document after it; locking passes over it.
        Fixtures::writeBytes(broken, "%PDF-1.7 nothing here");
        const QString third = pickable("Report.pdf", 3);
        // Kept to show that locking leaves the picked file's bytes untouched.
        const QByteArray original = Fixtures::readBytes(first);
        LockPDFVC* screen = pushLockScreen();
        int successes = 0;
        // onSuccess is expected to run once for the whole batch, not once per file.
        screen->onSuccess = [&successes] { ++successes; };
        for (const QString& path : {first, broken, third}) {
            // Calls the plus action directly; it presents the picker that pick answers.
            screen->addFileFloatingBtnPressed();
            QVERIFY(pick(screen, {path}));
        }
        QCOMPARE(screen->urlArays.size(), 3);

        UIAlertController* alert = passwordPrompt(screen);
        QVERIFY(alert);
        QCOMPARE(alert->title(), QStringLiteral("Enter password"));
        QCOMPARE(alert->message(), QString());
        QCOMPARE(alert->textFields().size(), 1);
        UITextField* field = alert->textFields().first();
        QCOMPARE(field->placeholder(), QStringLiteral("Password"));
        QVERIFY(field->isSecureTextEntry());
        QCOMPARE(alert->actions().size(), 2);
        QCOMPARE(alert->actions().at(0)->title(), QStringLiteral("Lock"));
        QCOMPARE(alert->actions().at(1)->title(), QStringLiteral("Cancel"));
        // Without a password the files would be written unprotected, so Lock waits for one.
        QVERIFY(!alert->tapActionWithTitle("Lock"));
        field->setText(kPassword);
        ConsoleCapture console;
        QVERIFY(alert->tapActionWithTitle("Lock"));

        // Two of the three files lock, the broken one being passed over, so the toast counts 2.
        QTRY_VERIFY(Toast::visibleTexts().contains("2 file locked successfully"));
        // After locking, the screen pops itself and only the root is left.
        QTRY_COMPARE(navigation_->viewControllers().size(), 1);
        QTRY_COMPARE(successes, 1);
        // The password must not appear in any console line.
        for (const QString& line : console.lines()) QVERIFY(!line.contains(kPassword));

        const QStringList written = lockedDocuments();
        QCOMPARE(written.size(), 2);
        // QDir::Name compares case-sensitively by default, so "Report" sorts before "a.b" since
        // 'R' comes before 'a'; the output keeps "a.b" whole, dropping only the last extension.
        QVERIFY(written.at(0).startsWith("Locked PDF Report "));
        QVERIFY(written.at(1).startsWith("Locked PDF a.b "));
        QCOMPARE(pagesWithPassword(appFolder() + "/" + written.at(0), kPassword), 3);
        QCOMPARE(pagesWithPassword(appFolder() + "/" + written.at(1), kPassword), 2);
        // A wrong password leaves the locked copy closed.
        QCOMPARE(pagesWithPassword(appFolder() + "/" + written.at(1), "wrong"), -1);
        QCOMPARE(Fixtures::readBytes(first), original);
        // Copies of all three picks, the broken one included, stay in the temp folder after the
        // lock.
        QCOMPARE(Fixtures::namesIn(tempFolder()), (QStringList{"Report.pdf", "a.b.pdf", "broken.pdf"}));
    }

    // From the keyboard: the focus is in the password field, Escape is Cancel, Enter is Lock.
    void thePromptAnswersTheKeyboard() {
        LockPDFVC* screen = pushLockScreen();
        screen->addFileFloatingBtnPressed();
        QVERIFY(pick(screen, {pickable("one.pdf", 1)}));
        QWindow* window = window_->windowHandle();
        UIAlertController* alert = passwordPrompt(screen);
        QVERIFY(alert);
        QCOMPARE(window_->focusWidget(), alert->textFields().first());
        // Escape closes the prompt without locking: the list and the stack stay as they were.
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!screen->presentedViewController());
        QCOMPARE(listedNames(screen), QStringList{"one.pdf"});
        QCOMPARE(navigation_->topViewController(), screen);

        alert = passwordPrompt(screen);
        QVERIFY(alert);
        QTest::keyClick(window, Qt::Key_Return);  // no password yet: Lock waits for one
        QCOMPARE(screen->presentedViewController(), alert);
        for (const QChar c : QStringLiteral("pw-1")) {
            // Sent as text events with Key_unknown, one character at a time, so the field receives
            // the characters themselves.
            QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, c.toLatin1(), Qt::NoModifier);
        }
        QCOMPARE(alert->textFields().first()->text(), QStringLiteral("pw-1"));
        QTest::keyClick(window, Qt::Key_Return);
        // One file listed, so the toast counts 1, and the written document opens with the typed
        // password.
        QTRY_VERIFY(Toast::visibleTexts().contains("1 file locked successfully"));
        const QStringList written = lockedDocuments();
        QCOMPARE(written.size(), 1);
        QCOMPARE(pagesWithPassword(appFolder() + "/" + written.first(), "pw-1"), 1);
    }

    // The second Report.pdf is copied as "Report (2).pdf", but its locked document is named
    // after the file the user chose; the free-name rule keeps the two apart.
    void outputsAreNamedAfterTheChosenFiles() {
        QVERIFY(QDir().mkpath(picks_.filePath("elsewhere")));
        const QString first = pickable("Report.pdf", 1);
        const QString second = pickable("elsewhere/Report.pdf", 2);
        LockPDFVC* screen = pushLockScreen();
        for (const QString& path : {first, second}) {
            screen->addFileFloatingBtnPressed();
            QVERIFY(pick(screen, {path}));
        }
        QCOMPARE(screen->urlArays.at(1).pdffileURL, fileURLWithPath(tempFolder() + "/Report (2).pdf"));
        UIAlertController* alert = passwordPrompt(screen);
        QVERIFY(alert);
        alert->textFields().first()->setText("secret");
        QVERIFY(alert->tapActionWithTitle("Lock"));
        QTRY_VERIFY(Toast::visibleTexts().contains("2 file locked successfully"));

        const QStringList written = lockedDocuments();
        QCOMPARE(written.size(), 2);
        QList<int> pages;
        for (const QString& name : written) {
            // Each name must be the prefix, a date-time stamp and, for the one whose name was
            // already taken, the " (2)" suffix; QVERIFY2 shows the name that failed.
            QVERIFY2(QRegularExpression(R"(^Locked PDF Report \d\d:\d\d:\d{4} \d\d:\d\d:\d\d( \(2\))?\.pdf$)")
                         .match(name)
                         .hasMatch(),
                     qPrintable(name));
            pages.append(pagesWithPassword(appFolder() + "/" + name, "secret"));
        }
        // The pages are compared as a set, so the check does not depend on which of the two took
        // the suffix; 1 and 2 show both sources were locked.
        std::sort(pages.begin(), pages.end());
        QCOMPARE(pages, (QList<int>{1, 2}));
    }

    void cancelInThePromptKeepsTheList() {
        LockPDFVC* screen = pushLockScreen();
        screen->addFileFloatingBtnPressed();
        QVERIFY(pick(screen, {pickable("one.pdf", 1)}));
        UIAlertController* alert = passwordPrompt(screen);
        // Cancel closes the prompt, writes nothing and keeps the list.
        QVERIFY(alert && alert->tapActionWithTitle("Cancel"));
        QTRY_VERIFY(!screen->presentedViewController());
        QCOMPARE(listedNames(screen), QStringList{"one.pdf"});
        QCOMPARE(navigation_->topViewController(), screen);
        QVERIFY(lockedDocuments().isEmpty());
    }

    void lockDocumentWritesOnlyProtectedCopies_data() {
        // Each row: what kind of source to write, the password to lock with, and whether a locked
        // copy must be kept.
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("locked");
        QTest::newRow("plain PDF") << QByteArray("plain") << "secret" << true;
        // An empty password is refused.
        QTest::newRow("empty password") << QByteArray("plain") << "" << false;
        QTest::newRow("not a PDF") << QByteArray("text") << "secret" << false;
        // A source that needs its own password is not locked again.
        QTest::newRow("needs its own password") << QByteArray("protected") << "secret" << false;
        // Past 127 bytes the written file opens with nothing: it is not kept.
        QTest::newRow("opens with no password") << QByteArray("plain") << QString(128, 'p') << false;
    }
    void lockDocumentWritesOnlyProtectedCopies() {
        QFETCH(QByteArray, source);
        QFETCH(QString, password);
        QFETCH(bool, locked);
        const QString path = picks_.filePath("source.pdf");
        // "text" writes plain text under a .pdf name; the others write a 1-page PDF, which
        // "protected" then overwrites with a copy protected by its own password.
        if (source == "text") {
            Fixtures::writeBytes(path, "not a document");
        } else {
            Fixtures::writePdf(path, 1);
            if (source == "protected") {
                QVERIFY(PDFDocument::fromPath(path)->writeToURL(fileURLWithPath(path), PDFWriteOptions{"own", "own"}));
            }
        }
        const QUrl folder = LocalFileManager().rootFolderURL();
        ConsoleCapture console;
        // Called directly, with no screen; it returns whether it kept a locked copy.
        QCOMPARE(LockPDFVC::lockDocument(PDFFile("source.pdf", fileURLWithPath(path)), password, folder), locked);
        // Hidden files count too, so a refused lock must leave nothing at all in the app folder.
        QCOMPARE(QDir(appFolder()).entryList(QDir::Files | QDir::Hidden).size(), locked ? 1 : 0);
        if (locked) QCOMPARE(pagesWithPassword(appFolder() + "/" + lockedDocuments().first(), password), 1);
        // The too-long case must say why in the console.
        if (password.size() > 127) QVERIFY(console.lines().join("\n").contains("does not open with its password"));
    }

    void aTooLongPasswordIsRefusedWithAMessage() {
        LockPDFVC* screen = pushLockScreen();
        screen->addFileFloatingBtnPressed();
        QVERIFY(pick(screen, {pickable("one.pdf", 1)}));
        UIAlertController* alert = passwordPrompt(screen);
        QVERIFY(alert);
        alert->textFields().first()->setText(QString(64, QChar(0x00E9)));  // 128 bytes of UTF-8
        QVERIFY(alert->tapActionWithTitle("Lock"));
        // The screen tells the user rather than keeping a copy that would open without the
        // password.
        QTRY_VERIFY(Toast::visibleTexts().contains("The password is too long, please use a shorter one."));
        // A short wait so that a pop, if one were coming, would have happened before the checks.
        QTest::qWait(50);
        QCOMPARE(navigation_->topViewController(), screen);
        QCOMPARE(listedNames(screen), QStringList{"one.pdf"});
        QVERIFY(lockedDocuments().isEmpty());
    }

    void sameOutputNameNeverReplacesADocument() {
        // Whatever second the lock runs in, its name is taken already.
        const QDateTime now = QDateTime::currentDateTime();
        // The current second's name and the next one's are both taken, so the lock's own name
        // collides whichever of the two it runs in.
        const QStringList taken{fileName("Locked PDF Report", ".pdf", now),
                                fileName("Locked PDF Report", ".pdf", now.addSecs(1))};
        for (const QString& name : taken) Fixtures::writeBytes(appFolder() + "/" + name, "earlier");
        // Upper-case extension: the output is still named "Locked PDF Report", as the " (2).pdf"
        // match below shows.
        const QString source = pickable("Report.PDF", 1);
        QVERIFY(LockPDFVC::lockDocument(PDFFile("Report.PDF", fileURLWithPath(source)), "secret",
                                        LocalFileManager().rootFolderURL()));
        // The earlier files keep their bytes.
        for (const QString& name : taken)
            QCOMPARE(Fixtures::readBytes(appFolder() + "/" + name), QByteArray("earlier"));
        // The new document took the " (2)" suffix.
        QCOMPARE(lockedDocuments().filter(" (2).pdf").size(), 1);
    }

    void rowsAreRoundedCards_data() {
        // Each row: the device idiom and the row height expected for it.
        QTest::addColumn<UIUserInterfaceIdiom>("idiom");
        QTest::addColumn<int>("height");
        QTest::newRow("phone") << UIUserInterfaceIdiom::phone << 60;
        QTest::newRow("pad") << UIUserInterfaceIdiom::pad << 90;
    }
    void rowsAreRoundedCards() {
        QFETCH(UIUserInterfaceIdiom, idiom);
        QFETCH(int, height);
        // Set before the push so the screen lays its rows out for this idiom; cleanup restores it.
        UIDevice::currentDevice().setUserInterfaceIdiom(idiom);
        LockPDFVC* screen = pushLockScreen();
        screen->addFileFloatingBtnPressed();
        QVERIFY(pick(screen, {pickable("card.pdf", 1)}));
        QWidget* cell = screen->tableView->cellForRowAtIndexPath(IndexPath::forRow(0));
        QVERIFY(cell);
        QCOMPARE(cell->height(), height);
        // The mask shapes the cell into a card inset from top and bottom: at height 60 it spans
        // rows 5 to 54 (bottom is height - 6), leaving 5 px free above and below.
        const QRect card = cell->mask().boundingRect();
        QCOMPARE(card.top(), 5);
        QCOMPARE(card.bottom(), height - 6);
        // Point (0, 5) is the card's top-left corner, which the rounding cuts away, while the
        // middle of the top edge is inside.
        QVERIFY(!cell->mask().contains(QPoint(0, 5)));  // a rounded corner
        QVERIFY(cell->mask().contains(QPoint(cell->width() / 2, 5)));
        // After widening by 40 the mask must follow, covering a point 20 px inside the new right
        // edge.
        cell->resize(cell->width() + 40, cell->height());
        QVERIFY(cell->mask().contains(QPoint(cell->width() - 20, height / 2)));
    }
};

// Runs the slots through the suite's shared test main.
TAVRICK_TEST_MAIN(LockTest)
#include "test_lock.moc"
