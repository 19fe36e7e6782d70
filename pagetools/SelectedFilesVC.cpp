/*
 * The merge screen. loadView builds the form and wires its buttons, and viewDidLoad then uses
 * those outlets, so it must run second. Picked files are copied and appended to urlArays, which is
 * the single source for every table callback. Deletes and moves edit urlArays and reload the
 * table. The merge button needs at least two entries; it shows a progress overlay, joins their
 * pages, saves the result under a free name and closes the screen.
 */
#include "pagetools/SelectedFilesVC.h"

#include <QPointer>

#include "common/EmptyHint.h"
#include "common/FailureDetail.h"
#include "documents/FileNaming.h"
#include "documents/PickFailureToast.h"
#include "documents/PickedFileCopy.h"
#include "pagetools/MergedDocument.h"
#include "pagetools/PageGridButtons.h"
#include "pagetools/SelectedFilesTableViewCell.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/URL.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/ui/AccessibilityTraits.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/SKStoreReviewController.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UILabel.h"
#include "ui_SelectedFilesVC.h"

namespace {
// Registration in loadView and dequeueing in cellForRowAtIndexPath must use the same identifier.
const QString kCellIdentifier = QStringLiteral("SelectedFilesTableViewCell");
constexpr qreal kRowHeight = 60.0;
constexpr qreal kButtonCornerRadius = 8.0;
// Shown when the merge button is pressed with zero or one file.
const QString kTooFewFiles = QStringLiteral("Please Select more then 1 PDFs to merge");

}  // namespace

SelectedFilesVC::SelectedFilesVC(QObject* parent)
    : UIViewController(parent), ui_(std::make_unique<Ui::SelectedFilesVC>()) {}

SelectedFilesVC::~SelectedFilesVC() = default;

void SelectedFilesVC::loadView() {
    auto* view = new QWidget;
    ui_->setupUi(view);
    tableView = ui_->tableView;
    selectPDFBtn = ui_->selectPDFBtn;
    mergePDFNow = ui_->mergePDFNow;
    tableView->registerCellClass<SelectedFilesTableViewCell>(kCellIdentifier);

    ui_->backBtn->setImage(UIImage::systemImageNamed(QStringLiteral("arrow.backward")));
    ui_->backBtn->setTintColor(UIColor::whiteColor());
    ui_->backBtn->setContentHorizontalAlignment(UIButton::HorizontalAlignment::fill);
    ui_->backBtn->setContentVerticalAlignment(UIButton::VerticalAlignment::fill);
    AccessibilityTraits::markHeading(ui_->titleLbl);
    ui_->hintLbl->setTextColor(UIColor::secondaryLabelColor());
    ui_->hintLbl->setContentsMargins(20, 14, 20, 10);
    selectPDFBtn->setTitle(NSLocalizedString(QStringLiteral("Select PDF")));
    mergePDFNow->setTitle(NSLocalizedString(QStringLiteral("Merge")));
    PageGridButtons::style(selectPDFBtn, mergePDFNow);

    // reloadList hides this hint whenever the list has entries.
    tableView->setBackgroundView(
        EmptyHint::make(NSLocalizedString(QStringLiteral("No files yet. Tap \u201cSelect PDF\u201d to add some."))));

    connect(ui_->backBtn, &QAbstractButton::clicked, this, &SelectedFilesVC::backBtnPressed);
    connect(selectPDFBtn, &QAbstractButton::clicked, this, &SelectedFilesVC::selectPDF);
    connect(mergePDFNow, &QAbstractButton::clicked, this, &SelectedFilesVC::mergerPDFNow);
    setView(view);
}

void SelectedFilesVC::viewDidLoad() {
    UIViewController::viewDidLoad();
    setOverrideUserInterfaceStyle(UIUserInterfaceStyle::light);
    // Each load starts from an empty list.
    urlArays.clear();
    // mergeSelectedFiles dereferences localFileManager, so a merge works only after viewDidLoad
    // has run.
    localFileManager.emplace();
    tableView->setDelegate(this);
    tableView->setDataSource(this);
    // Editing mode is on from the start, so delete controls and reorder handles show without an
    // edit button.
    tableView->setEditing(true, false);
    View::layer(selectPDFBtn).setCornerRadius(kButtonCornerRadius);
    View::layer(mergePDFNow).setCornerRadius(kButtonCornerRadius);
    reloadList();
}

void SelectedFilesVC::reloadList() {
    tableView->reloadData();
    if (UIView* hint = tableView->backgroundView()) hint->setHidden(!urlArays.isEmpty());
}

void SelectedFilesVC::selectPDF() {
    // importCopy hands back copies of the picked files, which importPickedFiles then copies into
    // Documents.
    auto* picker = new UIDocumentPickerViewController({UTType::pdf}, UIDocumentPickerMode::importCopy);
    picker->setDelegate(this);
    picker->setAllowsMultipleSelection(true);
    picker->setModalPresentationStyle(UIModalPresentationStyle::formSheet);
    presentViewController(picker, true);
}

void SelectedFilesVC::documentPickerDidPickDocumentsAtURLs(UIDocumentPickerViewController*, const QList<QUrl>& urls) {
    importPickedFiles(urls);
}

void SelectedFilesVC::documentPickerWasCancelled(UIDocumentPickerViewController*) {
    Console::print(QStringLiteral("view was cancelled"));
}

void SelectedFilesVC::importPickedFiles(const QList<QUrl>& urls) {
    for (const QUrl& url : urls) {
        QUrl copy;
        try {
            copy = copyPickedFileToDocuments(url);
        } catch (const FileError& error) {
            // A file that fails to copy is skipped, and the loop goes on with the next one.
            showPickFailure(view(), error);  // the copy rule has printed why
            continue;
        }
        // The name shown comes from the picked URL, while the merge reads the copy.
        urlArays.append(SelectedFile(lastPathComponent(url), copy));
        QPointer<SelectedFilesVC> self(this);
        // Each imported file posts its own reload to the main queue. The QPointer skips the reload
        // if the screen was destroyed before it runs.
        DispatchQueue::main().async([self] {
            if (self) self->reloadList();
        });
    }
}

void SelectedFilesVC::mergerPDFNow() {
    // With one file, as with none, the user gets the toast instead of a merge.
    if (urlArays.size() > 1) {
        ProgressOverlay::showHUDAddedTo(view(), true);
        mergeSelectedFiles();
    } else {
        Toast::show(view(), kTooFewFiles, Toast::defaultDuration);
    }
}

void SelectedFilesVC::mergeSelectedFiles() {
    QList<QUrl> files;
    // The file list keeps urlArays order, which is the page order of the result.
    for (const SelectedFile& file : std::as_const(urlArays)) files.append(file.fileURL);
    QStringList unread;
    const std::shared_ptr<PDFDocument> merged = mergedDocument(files, unread);

    // No file gave a page (none opened, all locked or empty): a document without pages is no
    // merge, and the trouble lies with the files, not with saving.
    if (merged->pageCount() == 0) {
        // The overlay is hidden before the toast so the message is not covered.
        ProgressOverlay::hideHUDForView(view(), true);
        Console::print(QStringLiteral("None of the %1 files to merge could be read.").arg(files.size()));
        for (const QString& reason : std::as_const(unread)) Console::print(reason);
        Toast::show(view(),
                    withDetail(NSLocalizedString(QStringLiteral("The selected PDFs could not be read.")),
                               unread.join(QLatin1Char('\n'))),
                    Toast::defaultDuration);
        return;
    }
    // A free destination keeps an existing file from being overwritten.
    const QUrl output = localFileManager->freeDestination(localFileManager->rootFolderURL(), pdfFileName());
    QString failure;
    try {
        merged->saveToURL(output);
    } catch (const FileError& error) {
        failure = error.localizedDescription();
    }
    // Hidden on both the failure path and the success path.
    ProgressOverlay::hideHUDForView(view(), true);
    if (!failure.isEmpty()) {
        Console::print(failure);
        Toast::show(view(),
                    withDetail(NSLocalizedString(QStringLiteral("The merged PDF could not be saved.")), failure),
                    Toast::defaultDuration);
        return;
    }
    // The review request and the dismissal happen only after a successful save.
    SKStoreReviewController::requestReview();
    dismissViewControllerAnimated(true);
}

// Returning true marks the escape as handled.
bool SelectedFilesVC::accessibilityPerformEscape() {
    backBtnPressed();
    return true;
}

void SelectedFilesVC::backBtnPressed() {
    dismissViewControllerAnimated(true);
}

int SelectedFilesVC::numberOfRowsInSection(UITableView*, int) {
    return static_cast<int>(urlArays.size());
}

UITableViewCell* SelectedFilesVC::cellForRowAtIndexPath(UITableView* tableView, const IndexPath& indexPath) {
    auto* cell = qobject_cast<SelectedFilesTableViewCell*>(tableView->dequeueReusableCell(kCellIdentifier, indexPath));
    // A cell of the wrong type gives a blank plain row instead of a null dereference.
    if (!cell) return new UITableViewCell;
    const QString& name = urlArays.at(indexPath.row).displayName;
    cell->fileNameLbl->setText(name);
    cell->setAccessibleName(name);
    cell->removeFileButton->setAccessibleName(QStringLiteral("Remove %1").arg(name));
    return cell;
}

qreal SelectedFilesVC::heightForRowAtIndexPath(UITableView*, const IndexPath&) {
    return kRowHeight;
}

UITableViewCellEditingStyle SelectedFilesVC::editingStyleForRowAtIndexPath(UITableView*, const IndexPath&) {
    return UITableViewCellEditingStyle::deleteStyle;
}

bool SelectedFilesVC::shouldIndentWhileEditingRowAtIndexPath(UITableView*, const IndexPath&) {
    return false;
}

bool SelectedFilesVC::canMoveRowAtIndexPath(UITableView*, const IndexPath&) {
    return true;
}

void SelectedFilesVC::commitEditingStyle(UITableView*, UITableViewCellEditingStyle style, const IndexPath& indexPath) {
    if (style != UITableViewCellEditingStyle::deleteStyle) return;
    // An out-of-range row from a stale callback changes nothing.
    if (indexPath.row < 0 || indexPath.row >= urlArays.size()) return;
    urlArays.removeAt(indexPath.row);
    reloadList();
    Console::print(QStringLiteral("delete button clicked at %1\\%2").arg(indexPath.section).arg(indexPath.row));
}

void SelectedFilesVC::moveRowAtIndexPath(UITableView*, const IndexPath& source, const IndexPath& destination) {
    if (source.row < 0 || source.row >= urlArays.size()) return;
    const SelectedFile moved = urlArays.takeAt(source.row);
    // The clamp keeps a far destination in range. For example, with 3 files, moving row 0 to row 5
    // takes one out, leaving 2, and clamp(5, 0, 2) = 2 places it last.
    urlArays.insert(std::clamp<qsizetype>(destination.row, 0, urlArays.size()), moved);
    reloadList();
}
