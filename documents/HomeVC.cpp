/*
 * The home list of the documents in the root folder, from which the user opens, deletes, renames
 * or merges them. Each refresh (each appearance, the ReloadViewModels notification, a rename)
 * starts a new ListingRun and marks the previous one superseded. A worker lists the entries, the
 * main thread shows them, then several workers read the entries and send filled rows back in
 * batches. viewModels is only changed on the main thread; workers get their own copies of the
 * store and the entry list. Deletes and renames find their row again, as the list may change while
 * an alert is up.
 */
#include "documents/HomeVC.h"

#include <QElapsedTimer>
#include <algorithm>
#include <atomic>

#include "common/AppIdentity.h"
#include "common/BarButtons.h"
#include "documents/DocumentPreviewViewController.h"
#include "documents/DocumentsTableViewCell.h"
#include "pagetools/SelectedFilesVC.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIStoryboard.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/ViewDecorations.h"
#include "ui_HomeVC.h"

namespace {
// Same text as the cell's default reuse identifier; loadView registers it and
// cellForRowAtIndexPath dequeues with it.
const QString kCellIdentifier = QStringLiteral("DocumentsTableViewCell");
// Posting this notification makes the screen list the folder again.
const QString kReloadViewModels = QStringLiteral("ReloadViewModels");
// The user setting read by deleteDocument: only when it is true does a swipe delete ask first.
const QString kAskOnSwipeDelete = QStringLiteral("askOnSwipeDelete");
constexpr qreal kMergeButtonCornerRadius = 25.0;
// Documents read at once while a list fills in: a known document costs only a few system calls,
// so there are more readers than checking helpers (a reader of a new document waits for one).
constexpr qsizetype kReadingWorkers = 6;
// How often each of them hands the rows it read to the screen.
constexpr qint64 kDeliveryIntervalMs = 16;

// The text without the blanks and tabs at either end (line breaks are kept).
QString trimmedOfBlanks(const QString& text) {
    // Spaces of any kind (no-break spaces too) and tabs count as blank; line breaks are not space
    // separators, so they stay.
    const auto blank = [](QChar c) { return c.category() == QChar::Separator_Space || c == QLatin1Char('\t'); };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && blank(text.at(start))) ++start;
    while (end > start && blank(text.at(end - 1))) --end;
    // Example: " \tName \n" gives "Name \n", since the trailing scan stops at the line break.
    return text.mid(start, end - start);
}

UIImage actionPicture(const QString& symbol) {
    return tinted(UIImage::systemImageNamed(symbol), UIColor::whiteColor());
}
}  // namespace

// One refresh. Its workers stop at the next document once a newer refresh (or the screen's end)
// supersedes it; what they still deliver is dropped.
struct HomeVC::ListingRun {
    // Written on the main thread and read by the workers without a lock, hence atomic.
    std::atomic<bool> superseded{false};
};

HomeVC::HomeVC(QObject* parent) : BaseVC(parent), ui_(std::make_unique<Ui::HomeVC>()) {}

HomeVC::~HomeVC() {
    // The workers of a live refresh stop at their next document instead of reading a list no
    // screen will show.
    if (listingRun_) listingRun_->superseded = true;
    // The notification block also checks self, so a late post does nothing either way.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void HomeVC::loadView() {
    auto* view = new QWidget;
    ui_->setupUi(view);
    tableView = ui_->tableView;
    covertedImageView = ui_->covertedImageView;
    mergrPDFbtn = ui_->mergrPDFbtn;
    // Must come before any row is dequeued.
    tableView->registerCellClass<DocumentsTableViewCell>(kCellIdentifier);

    covertedImageView->setImage(UIImage::imageNamed(QStringLiteral("empty_state")));
    // The empty-state overlay lets clicks through to the widgets beneath it.
    ui_->emptyStateView->setAttribute(Qt::WA_TransparentForMouseEvents);
    ui_->emptyStateLbl->setTextColor(UIColor::secondaryLabelColor());
    mergrPDFbtn->setTitle(NSLocalizedString(QStringLiteral("Merge PDF")));
    mergrPDFbtn->setTitleColor(UIColor::whiteColor());
    mergrPDFbtn->setImage(tinted(UIImage::imageNamed(QStringLiteral("merge_pdf")), UIColor::whiteColor()));
    mergrPDFbtn->setCursor(Qt::PointingHandCursor);
    View::layer(mergrPDFbtn).setBackgroundColor(UIColor::tintColor());
    View::layer(mergrPDFbtn).setCornerRadius(kMergeButtonCornerRadius);
    connect(mergrPDFbtn, &QAbstractButton::clicked, this, &HomeVC::mergePDFBtnPressed);
    setView(view);
}

QWidget* HomeVC::preferredFocusedView() {
    // With no rows there is nothing useful to focus, so no view is preferred.
    return tableView && tableView->hasItems() ? tableView : nullptr;
}

void HomeVC::viewDidLoad() {
    BaseVC::viewDidLoad();
    setTitle(NSLocalizedString(QStringLiteral("Documents")));
    tableView->setDelegate(this);
    tableView->setDataSource(this);
    tableView->setTableFooterView(new UIView);
    // Made here, so every method that dereferences localFileManager needs viewDidLoad to have run
    // first.
    localFileManager.emplace();
    QPointer<HomeVC> self(this);
    NotificationCenter::defaultCenter().addObserver(this, kReloadViewModels, [self](const Notification&) {
        if (self) self->fetchViewModels();
    });

    setMenuButton(this, [self] {
        if (self) self->menuIconPressed();
    });
}

void HomeVC::viewWillAppear(bool animated) {
    BaseVC::viewWillAppear(animated);
    // Every return to the screen lists afresh, so a document changed in the preview shows its new
    // state.
    fetchViewModels();
}

void HomeVC::fetchViewModels() {
    // The older refresh's workers stop, and whatever they still deliver is dropped.
    if (listingRun_) listingRun_->superseded = true;
    const auto run = std::make_shared<ListingRun>();
    listingRun_ = run;
    QPointer<HomeVC> self(this);
    // Workers use their own copy of the store, so nothing of this screen is touched off the main
    // thread.
    const LocalFileManager store = *localFileManager;
    const SortyFileType order = sortType;
    // Made (when missing) on the main thread as the refresh starts; workers only read it.
    const QUrl folder = localFileManager->rootFolderURL();
    DispatchQueue::global().async([self, run, store, order, folder] {
        // A refresh superseded before its worker starts never lists the folder.
        if (run->superseded) return;
        const QList<std::shared_ptr<File>> entries = store.listEntries(folder, order);
        DispatchQueue::main().async([self, run, entries] {
            // Both checks are needed: the screen may be gone, or a newer refresh may own the list,
            // and a stale listing must not overwrite it.
            if (self && !run->superseded) self->showEntries(entries, run);
        });
    });
}

void HomeVC::showEntries(const QList<std::shared_ptr<File>>& entries, const std::shared_ptr<ListingRun>& run) {
    // The rows are shown as listed, before any document is read; readEntries then fills them in.
    viewModels = entries;
    tableView->reloadData();
    setEmptyStateShown(viewModels.isEmpty());
    readEntries(entries, run);
}

void HomeVC::readEntries(const QList<std::shared_ptr<File>>& entries, const std::shared_ptr<ListingRun>& run) {
    QPointer<HomeVC> self(this);
    const LocalFileManager store = *localFileManager;
    // A few workers share the rows in turn (worker k reads rows k, k + n, ...), so the rows in
    // sight at the top fill in first; the last worker to end reports the listing finished.
    const int workers = static_cast<int>(std::clamp<qsizetype>(entries.size(), 1, kReadingWorkers));
    // Example: 3 entries give 3 workers and 20 give 6; an empty list still gets 1 worker, which
    // reads nothing and only reports the listing finished.
    auto running = std::make_shared<std::atomic<int>>(workers);
    for (int worker = 0; worker < workers; ++worker) {
        DispatchQueue::global().async([self, run, store, entries, running, worker, workers] {
            // Rows read go to the screen a frame's worth at a time, not one event per row.
            QList<ReadRow> batch;
            // Counts the time since the last hand-over; a batch is sent once 16 ms have passed.
            QElapsedTimer sinceDelivery;
            sinceDelivery.start();
            const auto deliver = [&] {
                if (batch.isEmpty()) return;
                // The batch is moved into the main-thread block; batch.clear() then leaves it
                // reliably empty for the next rows.
                DispatchQueue::main().async([self, run, rows = std::move(batch)] {
                    if (self && !run->superseded) self->fillRows(rows);
                });
                batch.clear();
                sinceDelivery.restart();
            };
            // With 6 workers, worker 1 reads rows 1, 7, 13, ...; the superseded check lets a
            // worker quit between documents.
            for (qsizetype row = worker; row < entries.size() && !run->superseded; row += workers) {
                const std::shared_ptr<File> entry = entries.at(row);
                batch.append({row, entry, store.readEntry(*entry)});
                if (sinceDelivery.elapsed() >= kDeliveryIntervalMs) deliver();
            }
            // Sends the rows read since the last hand-over, which the timer alone would not send.
            deliver();
            // The atomic decrement gives each worker a distinct count, so exactly one worker, the
            // one that reaches 0, reports the end.
            if (--*running > 0) return;
            DispatchQueue::main().async([self, run] {
                // A superseded run reports nothing, so listingFinished refers only to the list on
                // screen.
                if (self && !run->superseded) Q_EMIT self->listingFinished();
            });
        });
    }
}

void HomeVC::fillRows(const QList<ReadRow>& rows) {
    QList<IndexPath> filled;
    filled.reserve(rows.size());
    for (const ReadRow& read : rows) {
        // While a list fills in, its rows only go (a delete; a rename lists afresh): the entry is
        // at its listed row or as many rows above it as were deleted before it.
        qsizetype row = std::min(read.listedRow, viewModels.size() - 1);
        while (row >= 0 && viewModels.at(row) != read.entry) --row;
        // Example: an entry listed at row 5 with row 2 deleted meanwhile: the search starts at 5,
        // finds another entry there and matches at 4. Entries compare by pointer, so only the
        // record that was listed matches.
        if (row < 0) continue;  // deleted meanwhile
        // The record is replaced, not changed, since a File is fixed once built.
        viewModels[row] = read.file;
        filled.append(IndexPath::forRow(static_cast<int>(row)));
    }
    // Only the rows that were filled are redrawn.
    if (!filled.isEmpty()) tableView->reloadRowsAtIndexPaths(filled);
}

void HomeVC::setEmptyStateShown(bool shown) {
    // The box goes too: an empty box beside the list would still be read as "No documents".
    ui_->emptyStateView->setHidden(!shown);
    // The picture and the text follow the box, so all three show or hide together.
    covertedImageView->setHidden(!shown);
    ui_->emptyStateLbl->setHidden(!shown);
}

void HomeVC::mergePDFBtnPressed() {
    auto* merge = UIStoryboard::storyboardWithName(QStringLiteral("Main"))
                      ->instantiate<SelectedFilesVC>(QStringLiteral("SelectedFilesVC"));
    merge->setModalPresentationStyle(UIModalPresentationStyle::fullScreen);
    presentViewController(merge, true);
}

int HomeVC::numberOfRowsInSection(UITableView*, int) {
    return static_cast<int>(viewModels.size());
}

UITableViewCell* HomeVC::cellForRowAtIndexPath(UITableView* tableView, const IndexPath& indexPath) {
    auto* cell = qobject_cast<DocumentsTableViewCell*>(tableView->dequeueReusableCell(kCellIdentifier, indexPath));
    // A cell of another class gets a plain empty cell rather than a cast through null.
    if (!cell) return new UITableViewCell;
    const File& file = *viewModels.at(indexPath.row);
    const QUrl thumbnail = localFileManager->thumbnailURL(file.fileURL);
    // The thumbnail is loaded from its file on every configure; without one the cell shows no
    // picture.
    cell->configure(file, UIImage::imageWithContentsOfFile(urlPath(thumbnail)));
    return cell;
}

qreal HomeVC::heightForRowAtIndexPath(UITableView*, const IndexPath&) {
    return kRowHeight;
}

void HomeVC::didSelectRowAtIndexPath(UITableView*, const IndexPath& indexPath) {
    indexPathRow = indexPath.row;
    auto* preview = UIStoryboard::storyboardWithName(QStringLiteral("DocumentPreview"))
                        ->instantiate<DocumentPreviewViewController>(QStringLiteral("DocumentPreviewViewController"));
    preview->file = viewModels.at(indexPathRow);
    preview->setHidesBottomBarWhenPushed(true);
    UINavigationController* navigation = navigationController();
    // Without a navigation stack the preview cannot be shown, and nothing else owns it, so it is
    // deleted here.
    if (!navigation) {
        delete preview;
        return;
    }
    navigation->pushViewController(preview, true);
}

UITableViewCellEditingStyle HomeVC::editingStyleForRowAtIndexPath(UITableView*, const IndexPath&) {
    // No editing style: rows are deleted and renamed only through the swipe actions below.
    return UITableViewCellEditingStyle::none;
}

UISwipeActionsConfigurationPtr HomeVC::trailingSwipeActionsConfigurationForRowAtIndexPath(UITableView*,
                                                                                          const IndexPath& indexPath) {
    QPointer<HomeVC> self(this);
    auto deleteAction = UIContextualAction::contextualActionWithStyle(
        UIContextualAction::Style::destructive, NSLocalizedString(QStringLiteral("Delete")),
        [self, indexPath](UIContextualAction&, UIView*, const UIContextualAction::Completion& completion) {
            if (self) self->deleteDocument(indexPath);
            // The swipe is closed even when the screen is gone.
            completion(true);
        });
    deleteAction->setBackgroundColor(UIColor::systemRedColor());
    deleteAction->setImage(actionPicture(QStringLiteral("trash")));

    auto renameAction = UIContextualAction::contextualActionWithStyle(
        UIContextualAction::Style::normal, NSLocalizedString(QStringLiteral("Rename")),
        [self, indexPath](UIContextualAction&, UIView*, const UIContextualAction::Completion& completion) {
            if (self) self->renameDocument(indexPath);
            completion(true);
        });
    QColor dimmedBlack = UIColor::blackColor();
    dimmedBlack.setAlphaF(0.5);
    renameAction->setBackgroundColor(dimmedBlack);
    renameAction->setImage(actionPicture(QStringLiteral("square.and.pencil")));

    // Delete is first, so a full swipe (turned on below) deletes.
    auto configuration = UISwipeActionsConfiguration::configurationWithActions({deleteAction, renameAction});
    configuration->setPerformsFirstActionWithFullSwipe(true);
    return configuration;
}

void HomeVC::deleteDocument(const IndexPath& indexPath) {
    // The index path was captured when the swipe began; the list may have shrunk since.
    if (indexPath.row < 0 || indexPath.row >= viewModels.size()) return;
    const std::shared_ptr<File> file = viewModels.at(indexPath.row);
    // With the setting off, the document goes at once without a question.
    if (!UserDefaults::standard().boolForKey(kAskOnSwipeDelete)) {
        removeDocument(file);
        return;
    }
    auto* alert = UIAlertController::alertControllerWithTitle(
        appDisplayName(), NSLocalizedString(QStringLiteral("Are you sure you want to delete this document?")),
        UIAlertControllerStyle::alert);
    QPointer<HomeVC> self(this);
    // The record, not the row, is captured, so the confirmed delete removes that document even if
    // rows move meanwhile.
    alert->addAction(NSLocalizedString(QStringLiteral("Yes, delete!")), UIAlertActionStyle::destructive, [self, file] {
        if (self) self->removeDocument(file);
    });
    alert->addAction(NSLocalizedString(QStringLiteral("Cancel")), UIAlertActionStyle::cancel);
    presentViewController(alert, true);
}

void HomeVC::removeDocument(const std::shared_ptr<File>& file) {
    try {
        // On a FileError the list is left as it is.
        localFileManager->removeDocument(file->fileURL);
    } catch (const FileError&) {
        return;
    }
    // The row of this document now: the list may have been read again (or the row filled in)
    // while a confirmation was up.
    const auto shown = std::find_if(viewModels.cbegin(), viewModels.cend(),
                                    [&](const std::shared_ptr<File>& row) { return row->fileURL == file->fileURL; });
    // Rows are matched by URL, not pointer: fillRows may have replaced the record with a filled-in
    // copy. A document no longer listed leaves the list as it is.
    if (shown == viewModels.cend()) return;
    const qsizetype row = shown - viewModels.cbegin();
    viewModels.removeAt(row);
    tableView->deleteRowsAtIndexPaths({IndexPath::forRow(static_cast<int>(row))}, UITableViewRowAnimation::fade);
    // The last row going brings the empty state back.
    if (viewModels.isEmpty()) setEmptyStateShown(true);
}

void HomeVC::renameDocument(const IndexPath& indexPath) {
    if (indexPath.row < 0 || indexPath.row >= viewModels.size()) return;
    const std::shared_ptr<File> file = viewModels.at(indexPath.row);
    auto* alert = UIAlertController::alertControllerWithTitle(NSLocalizedString(QStringLiteral("Rename document")),
                                                              QString(), UIAlertControllerStyle::alert);
    // Kept so the Rename action and textFieldDidChange can read the alert's field.
    renameAlertController = alert;
    QPointer<HomeVC> self(this);
    // Runs as the field is added; this is captured for connect, which needs a receiver.
    alert->addTextField([this, self, file](UITextField* field) {
        field->setPlaceholder(file->displayName);
        field->setText(file->displayName);
        field->setClearButtonEnabled(true);
        // The name to compare against while the user types.
        renameFileName = file->displayName;
        connect(field, &QLineEdit::textChanged, this, &HomeVC::textFieldDidChange);
    });
    alert->addAction(NSLocalizedString(QStringLiteral("Rename")), UIAlertActionStyle::defaultStyle, [self, file] {
        if (!self || !self->renameAlertController || self->renameAlertController->textFields().isEmpty()) return;
        const QString name = self->renameAlertController->textFields().first()->text();
        // An empty or unchanged name does nothing.
        if (name.isEmpty() || name == file->displayName) return;
        try {
            self->localFileManager->renameFile(file->fileURL, name);
        } catch (const FileError&) {
            return;
        }
        // A rename lists the folder afresh instead of patching the row.
        self->fetchViewModels();
    });
    alert->addAction(NSLocalizedString(QStringLiteral("Cancel")), UIAlertActionStyle::cancel);
    // The Rename action starts disabled, as the field holds the unchanged name.
    alert->actions().first()->setEnabled(false);
    presentViewController(alert, true);
}

void HomeVC::textFieldDidChange() {
    if (!renameAlertController || renameAlertController->textFields().isEmpty()) return;
    const QString text = renameAlertController->textFields().first()->text();
    // Enabled only for text that differs from the original and is not all blanks: "  " is
    // disabled, while "Scan 2" beside the original "Scan" is enabled.
    const bool enabled =
        !text.isEmpty() && renameFileName && text != *renameFileName && !trimmedOfBlanks(text).isEmpty();
    // The first action is Rename, added before Cancel.
    renameAlertController->actions().first()->setEnabled(enabled);
}
