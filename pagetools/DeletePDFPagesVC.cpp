/*
 * Runs the delete-pages screen on top of PageGridVC, which drives loading, reordering and the
 * cards through the page hooks declared in the header. This class keeps pdfPages as the model,
 * each page with its marked flag. A card's button calls markPage or unmarkPage, setPage sets the
 * flag and reloads the grid on a later main-queue turn, and cellForItemAtIndexPath reads the flag
 * back to choose which button shows. saveBtnPressed collects the unmarked pictures in grid order
 * and writes them on a worker behind a progress overlay, with saving_ blocking a second save.
 */
#include "pagetools/DeletePDFPagesVC.h"

#include <QPointer>

#include "common/FailureDetail.h"
#include "documents/FileNaming.h"
#include "pagetools/PageGridButtons.h"
#include "pagetools/PagesDocument.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/BehindProgressOverlay.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/SKStoreReviewController.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "ui_DeletePDFPagesVC.h"

namespace {
// The same identifier is used for registering and for dequeuing, and it equals the cell's default
// reuse identifier.
const QString kCellIdentifier = QStringLiteral("DeletePDFPagesTableViewCell");
}

DeletePDFPagesVC::DeletePDFPagesVC(QObject* parent)
    : PageGridVC(LoadVariant::replace, parent), ui_(std::make_unique<Ui::DeletePDFPagesVC>()) {}

DeletePDFPagesVC::~DeletePDFPagesVC() = default;

void DeletePDFPagesVC::loadView() {
    auto* view = new QWidget;
    ui_->setupUi(view);
    collectionView = ui_->collectionView;
    choosePDFBtn = ui_->choosePDFBtn;
    saveBtn = ui_->saveBtn;
    // Registration has to happen before the grid dequeues its first card.
    collectionView->registerCellClass<DeletePDFPagesTableViewCell>(kCellIdentifier);
    PageGridButtons::style(choosePDFBtn, saveBtn);
    connect(choosePDFBtn, &QAbstractButton::clicked, this, &DeletePDFPagesVC::choosePDFBtnPressed);
    connect(saveBtn, &QAbstractButton::clicked, this, &DeletePDFPagesVC::saveBtnPressed);
    setView(view);
}

void DeletePDFPagesVC::viewDidLoad() {
    PageGridVC::viewDidLoad();
    setOverrideUserInterfaceStyle(UIUserInterfaceStyle::light);
    setupBackButton();
    setTitle(NSLocalizedString(QStringLiteral("Delete PDF Pages")));
    choosePDFBtn->setTitle(NSLocalizedString(QStringLiteral("Choose PDF")));
    saveBtn->setTitle(QStringLiteral("Delete PDF Pages"));
    // The manager is made here, and saveBtnPressed dereferences it, so a save must not run before
    // viewDidLoad.
    localFileManager.emplace();
    // Stays hidden until pages are loaded; updateButtons shows it then.
    saveBtn->setHidden(true);
    View::layer(saveBtn).setCornerRadius(7);
    View::layer(choosePDFBtn).setCornerRadius(7);
    setUpPageGrid();
}

void DeletePDFPagesVC::viewWillAppear(bool animated) {
    PageGridVC::viewWillAppear(animated);
    // Example: with 2 pages the choose button hides; with 0 or 1 page it shows.
    choosePDFBtn->setHidden(pdfPages.size() > 1);
}

void DeletePDFPagesVC::updateButtons() {
    // Exactly one of the two buttons shows: choose while the grid is empty, save once there are
    // pages.
    choosePDFBtn->setHidden(!pdfPages.isEmpty());
    saveBtn->setHidden(pdfPages.isEmpty());
    updateEmptyHint();
}

void DeletePDFPagesVC::choosePDFBtnPressed() {
    presentPDFPicker();
}

UICollectionViewCell* DeletePDFPagesVC::cellForItemAtIndexPath(UICollectionView* view, const IndexPath& indexPath) {
    auto* cell = static_cast<DeletePDFPagesTableViewCell*>(view->dequeueReusableCell(kCellIdentifier, indexPath));
    configureCard(cell, cell->pageImageView, cell->pageNumbLbl, cell->deletePageBtn, indexPath.row);
    cell->setDelegate(this);
    // Half the height rounds the button into a circle.
    View::layer(cell->uncheckBtn).setCornerRadius(cell->uncheckBtn->height() / 2.0);
    View::layer(cell->pageNumbLbl).setMasksToBounds(true);
    View::layer(cell).setBackgroundColor(UIColor::whiteColor());
    View::layer(cell).setCornerRadius(7);
    // The flag picks the single visible button: the circle (mark) for a kept page, the trash
    // (keep) for a marked one.
    const bool marked = pdfPages.at(indexPath.row).isDelete;
    cell->uncheckBtn->setHidden(marked);
    cell->deletePageBtn->setHidden(!marked);
    // Row 0 is announced as page 1.
    const int page = indexPath.row + 1;
    cell->uncheckBtn->setAccessibleName(QStringLiteral("Mark page %1 for deletion").arg(page));
    cell->deletePageBtn->setAccessibleName(QStringLiteral("Keep page %1").arg(page));
    // Enter, Space and a screen reader's press mark or unmark the page, as its round button does.
    cell->setActivationControl(marked ? cell->deletePageBtn : cell->uncheckBtn);
    cell->setCheckedState(marked);
    return cell;
}

void DeletePDFPagesVC::unmarkPage(DeletePDFPagesTableViewCell* cell) {
    setPage(cell, false);
}

void DeletePDFPagesVC::markPage(DeletePDFPagesTableViewCell* cell) {
    setPage(cell, true);
}

void DeletePDFPagesVC::setPage(DeletePDFPagesTableViewCell* cell, bool markedForDeletion) {
    // The page is found from the card's current position in the grid, since a reused card can
    // stand for another row; a card the grid does not know gives an invalid path.
    const IndexPath path = collectionView->indexPathForCell(cell);
    if (!path.isValid() || path.row >= pdfPages.size()) return;
    pdfPages[path.row].isDelete = markedForDeletion;
    QPointer<DeletePDFPagesVC> self(this);
    // The reload is deferred so that it runs outside the click handler of the card's own button,
    // which the reload reconfigures; it is skipped when the screen is gone.
    DispatchQueue::main().async([self] {
        if (self) self->collectionView->reloadData();
    });
}

void DeletePDFPagesVC::saveBtnPressed() {
    if (saving_) return;  // the save under way writes the one document
    QList<PageImage> kept;
    // Pages are taken in grid order, so reordering changes the saved order; e.g. 5 pages with
    // pages 2 and 4 marked keep pages 1, 3 and 5.
    for (const PDFPageModel& page : std::as_const(pdfPages)) {
        if (!page.isDelete) kept.append(page.image);
    }
    if (kept.isEmpty()) {
        Toast::show(view(), NSLocalizedString(QStringLiteral("PDF must have atleast 1 page.")), Toast::defaultDuration);
        return;
    }
    // Set before the worker starts, and cleared in the done callback on success and on failure
    // alike.
    saving_ = true;
    // The worker gets its own copy of the manager instead of reading the screen's member.
    const LocalFileManager fileManager = *localFileManager;
    // The review request follows a saved document also when the screen is gone by then.
    runBehindProgressOverlay(
        this, [kept, fileManager] { return writePagesDocument(kept, fileManager, pdfFileName()); },
        [](DeletePDFPagesVC* self, const PagesDocumentWrite& written) {
            // With callDone this runs even when the screen is gone, so self is checked before each
            // use of the screen.
            if (self) self->saving_ = false;
            if (!written.succeeded()) {
                if (!self) return;
                Console::print(written.errorDescription);
                Toast::show(
                    self->view(),
                    withDetail(QStringLiteral("Something went wrong, please try gain"), written.errorDescription),
                    Toast::defaultDuration);
                return;
            }
            if (self)
                Toast::show(self->view(), NSLocalizedString(QStringLiteral("Successfully Delete pages.")),
                            Toast::defaultDuration);
            // Asked after every successful save, whether the screen still exists or not.
            SKStoreReviewController::requestReview();
            if (self && self->navigationController()) self->navigationController()->popViewControllerAnimated(true);
        },
        WhenScreenIsGone::callDone);
}
