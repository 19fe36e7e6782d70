/*
 * The lock screen keeps a list of picked PDFs, locks them all with one password and then closes
 * itself. Each pick from the document picker is copied into the SelectedFiles folder under the
 * documents directory and appended to urlArays. urlArays feeds the table and decides which buttons
 * show. When the user taps Lock, a password alert opens. Its action copies the list and the
 * password to a worker behind the progress overlay. The worker writes each locked copy through the
 * static lockDocument, and finishLocking then reports the count on the main thread. The temporary
 * folder is emptied each time the view loads.
 */
#include "pagetools/LockPDFVC.h"

#include <QPointer>

#include "common/BarButtons.h"
#include "common/CardMask.h"
#include "common/EmptyHint.h"
#include "documents/FileNaming.h"
#include "documents/PickFailureToast.h"
#include "documents/PickedFileCopy.h"
#include "pagetools/PDFToZipTVCell.h"
#include "pagetools/PageCardStyle.h"
#include "pagetools/PageGridButtons.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/URL.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/ui/BehindProgressOverlay.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIStoryboard.h"
#include "platform/ui/UITextField.h"
#include "ui_LockPDFVC.h"

namespace {
// The cell class is registered under this identifier in loadView, and cellForRowAtIndexPath
// dequeues by it, so the two must match.
const QString kCellIdentifier = QStringLiteral("PDFToZipTVCell");
const QString kSelectedFilesFolder = QStringLiteral("SelectedFiles");
// Prefix of each locked copy's name: "report.pdf" becomes a name built from "Locked PDF report"
// and ".pdf".
const QString kLockedPrefix = QStringLiteral("Locked PDF ");
const QString kPasswordTooLong = QStringLiteral("The password is too long, please use a shorter one.");
// Shared by the two bottom buttons and the card mask of each row.
constexpr qreal kCornerRadius = 7.0;
constexpr qreal kRowGap = 5.0;
}  // namespace

LockPDFVC::LockPDFVC(QObject* parent) : UIViewController(parent), ui_(std::make_unique<Ui::LockPDFVC>()) {}

LockPDFVC::~LockPDFVC() = default;

LockPDFVC* LockPDFVC::instantiate() {
    return UIStoryboard::storyboardWithName(QStringLiteral("Main"))
        ->instantiate<LockPDFVC>(QStringLiteral("LockPDFVC"));
}

void LockPDFVC::loadView() {
    auto* view = new QWidget;
    ui_->setupUi(view);
    tableView = ui_->tableView;
    addMoreBtn = ui_->addMoreBtn;
    ConvertBtn = ui_->ConvertBtn;
    importFileFloatingBtn = ui_->importFileFloatingBtn;
    // The class has to be registered before the data source is set in viewDidLoad, or dequeueing
    // in cellForRowAtIndexPath would find no class.
    tableView->registerCellClass<PDFToZipTVCell>(kCellIdentifier);
    // The hint lives in the table's background view; refreshButtons hides it once a file is
    // listed.
    tableView->setBackgroundView(EmptyHint::make(
        NSLocalizedString(QStringLiteral("No files yet. Tap \u201cChoose PDF\u201d to add the PDFs to lock."))));

    addMoreBtn->setTitle(NSLocalizedString(QStringLiteral("Add more")));
    addMoreBtn->setTitleColor(PageCardStyle::removeColor());
    PageGridButtons::style(importFileFloatingBtn, ConvertBtn);
    connect(addMoreBtn, &QAbstractButton::clicked, this, &LockPDFVC::addMoreBtnPressed);
    connect(importFileFloatingBtn, &QAbstractButton::clicked, this, &LockPDFVC::addFileFloatingBtnPressed);
    connect(ConvertBtn, &QAbstractButton::clicked, this, &LockPDFVC::convertBtnPressed);
    setView(view);
}

void LockPDFVC::viewDidLoad() {
    UIViewController::viewDidLoad();
    setOverrideUserInterfaceStyle(UIUserInterfaceStyle::light);
    importFileFloatingBtn->setTitle(NSLocalizedString(QStringLiteral("Choose PDF")));
    ConvertBtn->setTitle(NSLocalizedString(QStringLiteral("Lock")));

    // The custom back button pops through leftBarBtnPressed, which does nothing without a
    // navigation controller.
    setCustomBackButton(this, [this] { leftBarBtnPressed(); });
    navigationItem().setTitle(NSLocalizedString(QStringLiteral("Lock PDFl")));

    // localFileManager is created here, so convertBtnPressed does nothing if it is tapped before
    // the view has loaded.
    urlArays.clear();
    localFileManager.emplace();
    tableView->setDelegate(this);
    tableView->setDataSource(this);
    View::layer(ConvertBtn).setCornerRadius(kCornerRadius);
    View::layer(importFileFloatingBtn).setCornerRadius(kCornerRadius);
    // Copies left in SelectedFiles from an earlier visit are removed, so a fresh list does not
    // collide with stale names there.
    clearTempFolder();
}

void LockPDFVC::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    // Brings the buttons in line with urlArays each time the screen shows, including the first
    // time when the list is empty.
    refreshButtons();
}

QUrl LockPDFVC::selectedFilesFolderURL() const {
    const FileManager& files = FileManager::defaultManager();
    const QUrl folder = appendingPathComponent(files.documentDirectoryURL(), kSelectedFilesFolder, true);
    // The folder is created with its intermediate directories; if that fails, the reason goes to
    // the console and the URL is still returned, so the copy into it fails later and is reported
    // per file.
    if (!files.fileExistsAtPath(urlPath(folder))) {
        try {
            files.createDirectoryAtURL(folder, true);
        } catch (const FileError& error) {
            Console::print(QStringLiteral("Error: ") + error.localizedDescription());
        }
    }
    return folder;
}

void LockPDFVC::clearTempFolder() const {
    const FileManager& files = FileManager::defaultManager();
    const QUrl folder = appendingPathComponent(files.documentDirectoryURL(), kSelectedFilesFolder, true);
    try {
        // Everything in the folder is removed, not only PDFs; the folder is not recreated here.
        for (const QUrl& entry : files.contentsOfDirectoryAtURL(folder)) files.removeItemAtURL(entry);
    } catch (const FileError& error) {
        Console::print(QStringLiteral("Could not clear temp folder: ") + error.localizedDescription());
    }
}

void LockPDFVC::refreshButtons() {
    const bool hasFiles = !urlArays.isEmpty();
    // Exactly one of the two bottom buttons shows: "Choose PDF" with an empty list, "Lock"
    // otherwise.
    importFileFloatingBtn->setHidden(hasFiles);
    ConvertBtn->setHidden(!hasFiles);
    if (UIView* hint = tableView->backgroundView()) hint->setHidden(hasFiles);
    // The old bar items are taken before they are replaced and freed afterwards with deleteLater,
    // so an item is never freed while the navigation item still holds it.
    const QList<UIBarButtonItem*> previous = navigationItem().rightBarButtonItems();
    if (hasFiles) {
        navigationItem().setRightBarButtonItem(whiteSymbolBarButtonItem(
            this, QStringLiteral("addFileButton"), NSLocalizedString(QStringLiteral("Choose PDF")),
            QStringLiteral("plus.app.fill"), QSize(25, 25), [this] { righBtnPressed(); }));
    } else {
        navigationItem().setRightBarButtonItems({});
    }
    // Each refresh builds a new plus item, so without this loop every pick would leak the one
    // before.
    for (UIBarButtonItem* item : previous) item->deleteLater();
}

void LockPDFVC::addMoreBtnPressed() {
    presentPDFPicker();
}

void LockPDFVC::addFileFloatingBtnPressed() {
    presentPDFPicker();
}

void LockPDFVC::righBtnPressed() {
    presentPDFPicker();
}

void LockPDFVC::leftBarBtnPressed() {
    if (UINavigationController* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void LockPDFVC::presentPDFPicker() {
    // The picker is shown on a later main-queue turn; the QPointer drops the request if the screen
    // is destroyed before that turn.
    QPointer<LockPDFVC> self(this);
    DispatchQueue::main().async([self] {
        if (!self) return;
        auto* picker = new UIDocumentPickerViewController({UTType::pdf}, UIDocumentPickerMode::importCopy);
        picker->setDelegate(self);
        // One file per pick, so urls in importPickedFiles usually holds a single entry.
        picker->setAllowsMultipleSelection(false);
        self->presentViewController(picker, false);
    });
}

void LockPDFVC::documentPickerDidPickDocumentsAtURLs(UIDocumentPickerViewController*, const QList<QUrl>& urls) {
    importPickedFiles(urls);
}

void LockPDFVC::documentPickerWasCancelled(UIDocumentPickerViewController*) {
    Console::print(QStringLiteral("view was cancelled"));
}

void LockPDFVC::importPickedFiles(const QList<QUrl>& urls) {
    // Each URL is placed and copied on its own; a copy failure skips only that file.
    for (const QUrl& url : urls) {
        const QString name = lastPathComponent(url);
        try {
            // Another file of the same name gets its own copy under the next free name.
            const PickedFilePlace place = placeForPickedFile(selectedFilesFolderURL(), url);
            if (place.holdsOwnCopy) {
                Console::print(QStringLiteral("Already exists! Do nothing"));
                Toast::show(view(), QStringLiteral("File already selected"), Toast::defaultDuration);
                // The refused file and any URLs after it in the same pick are dropped.
                return;
            }
            copyPickedFile(url, place.url);
            urlArays.append(PDFFile(name, place.url));
        } catch (const FileError& error) {
            Console::print(QStringLiteral("Error: ") + error.localizedDescription());
            showPickFailure(view(), error);
            continue;
        }
        // Reloading rebuilds the rows, so the widget that had keyboard focus is remembered and
        // focus is restored if the reload removed it.
        const QPointer<QWidget> focus = KeyboardFocus::focusIn(view());
        // refreshButtons runs before the reload, so the empty hint is already hidden when the
        // first row appears.
        refreshButtons();
        tableView->reloadData();
        KeyboardFocus::refocusIfGone(view(), focus);
    }
}

void LockPDFVC::removeFile(int row) {
    // A row taken from a cell's stale closure may be past the end after earlier removals; such a
    // call does nothing.
    if (row < 0 || row >= urlArays.size()) return;
    // The entry leaves the list before its copy is deleted, so a failed delete still removes the
    // row.
    const PDFFile removed = urlArays.takeAt(row);
    try {
        FileManager::defaultManager().removeItemAtURL(removed.pdffileURL);
    } catch (const FileError&) {
        // A copy left behind goes with the next emptying of the folder.
    }
    tableView->reloadData();
    refreshButtons();
}

void LockPDFVC::convertBtnPressed() {
    if (!localFileManager) return;
    // Locked copies go into the root folder of the app's file manager.
    askPasswordAndLock(localFileManager->rootFolderURL());
}

void LockPDFVC::askPasswordAndLock(const QUrl& folder) {
    auto* alert = UIAlertController::alertControllerWithTitle(NSLocalizedString(QStringLiteral("Enter password")),
                                                              QString(), UIAlertControllerStyle::alert);
    QPointer<LockPDFVC> self(this);
    QPointer<UIAlertController> alertGuard(alert);
    auto lock = UIAlertAction::actionWithTitle(QStringLiteral("Lock"), UIAlertActionStyle::defaultStyle,
                                               [self, alertGuard, folder] {
                                                   if (self && alertGuard) self->lockAllFiles(alertGuard, folder);
                                               });
    // An empty password would leave the file unprotected, so Lock waits for one.
    lock->setEnabled(false);
    alert->addTextField([lock](UITextField* field) {
        field->setPlaceholder(NSLocalizedString(QStringLiteral("Password")));
        field->setSecureTextEntry(true);
        // The context object is the action itself, so the connection ends when the action is
        // destroyed.
        QObject::connect(field, &QLineEdit::textChanged, lock.get(),
                         [action = lock.get()](const QString& text) { action->setEnabled(!text.isEmpty()); });
    });
    alert->addAction(lock);
    alert->addAction(NSLocalizedString(QStringLiteral("Cancel")), UIAlertActionStyle::defaultStyle);
    alert->setPreferredAction(lock);
    // If the screen is gone by the time the queued block runs, the alert is never shown and is
    // deleted here instead.
    DispatchQueue::main().async([self, alert] {
        if (self) {
            self->presentViewController(alert, true);
        } else {
            delete alert;
        }
    });
}

void LockPDFVC::lockAllFiles(UIAlertController* alert, const QUrl& folder) {
    // value(0) guards against an alert without text fields; the password is then empty and
    // lockDocument refuses every file.
    const QString password = alert->textFields().value(0) ? alert->textFields().first()->text() : QString();
    // The limit counts UTF-8 bytes, not characters: a password of 40 characters that each take 3
    // bytes counts as 120.
    if (password.toUtf8().size() > PDFWriteOptions::maximumPasswordBytes) {
        // A longer password would give a file that nothing opens; the list stays for another try.
        Toast::show(view(), NSLocalizedString(kPasswordTooLong), Toast::defaultDuration);
        return;
    }
    // The worker gets its own copy of the list, so the table can change while the worker runs
    // without affecting it.
    const QList<PDFFile> files = urlArays;

    runBehindProgressOverlay(
        this,
        [files, password, folder] {
            int count = 0;
            for (const PDFFile& file : files) {
                // With endOfBatch, each write skips its own flush; the single sync below covers
                // every file that was written.
                if (lockDocument(file, password, folder, FileDurability::endOfBatch)) ++count;
            }
            // When no file was locked, nothing was written, so the folder is not synced.
            if (count > 0) syncFolderToDisk(urlPath(folder));
            return count;
        },
        [](LockPDFVC* self, int count) { self->finishLocking(count); });
}

bool LockPDFVC::lockDocument(const PDFFile& file, const QString& password, const QUrl& folder,
                             FileDurability durability) {
    // An empty password would write an unprotected file, so the file counts as a failure.
    if (password.isEmpty()) return false;
    // The name comes from pdfName, the name the user picked, not from the copy's name in
    // SelectedFiles, which may have been made free with a changed name.
    const QString base = deletingPathExtension(file.pdfName);
    const QString name = fileName(kLockedPrefix + base, QStringLiteral(".pdf"));
    PDFError error;
    // The source is read from the copy in SelectedFiles, never from the original the user picked.
    const std::shared_ptr<PDFDocument> document = PDFDocument::fromURL(file.pdffileURL, error);
    if (!document) {
        Console::print(error.localizedDescription);
        return false;
    }
    try {
        // freeDestination picks a URL in folder that no existing file uses. A temporary
        // LocalFileManager is made because this static method may run on the worker, without the
        // screen. The same password is used for opening and for the owner.
        document->saveToURL(LocalFileManager().freeDestination(folder, name), PDFWriteOptions{password, password},
                            durability);
        return true;
    } catch (const FileError& error) {
        Console::print(error.localizedDescription());
        return false;
    }
}

void LockPDFVC::finishLocking(int count) {
    // The toast is shown on the screen's view before the pop starts.
    Toast::show(view(), QString::number(count) + QStringLiteral(" file locked successfully"), Toast::defaultDuration);
    UINavigationController* navigation = navigationController();
    if (!navigation) return;
    // The screen is gone once the pop is over, so the callback travels on its own.
    navigation->popViewControllerAnimated(true, [done = onSuccess] {
        if (done) done();
    });
}

int LockPDFVC::numberOfRowsInSection(UITableView*, int) {
    return static_cast<int>(urlArays.size());
}

UITableViewCell* LockPDFVC::cellForRowAtIndexPath(UITableView* tableView, const IndexPath& indexPath) {
    auto* cell = qobject_cast<PDFToZipTVCell*>(tableView->dequeueReusableCell(kCellIdentifier, indexPath));
    // If the dequeued cell is of another class, a blank cell is returned instead of failing.
    if (!cell) return new UITableViewCell;
    const QString& name = urlArays.at(indexPath.row).pdfName;
    cell->fileNameLbl->setText(name);
    cell->setAccessibleName(name);
    cell->removeFileBtn->setAccessibleName(QStringLiteral("Remove %1").arg(name));
    cell->imageViewFileType->setImage(UIImage::imageNamed(QStringLiteral("Lock PDF")));
    QPointer<LockPDFVC> self(this);
    // The row is fixed when the cell is configured; each removeFile reloads the table, which
    // reconfigures every cell with its current row.
    cell->removeFileButton = [self, row = indexPath.row] {
        if (self) self->removeFile(row);
    };
    return cell;
}

qreal LockPDFVC::heightForRowAtIndexPath(UITableView*, const IndexPath&) {
    // Rows are 90 points tall on an iPad and 60 on other devices.
    return UIDevice::currentDevice().userInterfaceIdiom() == UIUserInterfaceIdiom::pad ? 90.0 : 60.0;
}

void LockPDFVC::willDisplayCell(UITableView*, UITableViewCell* cell, const IndexPath&) {
    // Each row is drawn as a rounded card with a 5-point gap.
    maskAsCard(cell, kCornerRadius, kRowGap);
}
