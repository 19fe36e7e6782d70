/*
 * Implements the page grid the page tools share. setUpPageGrid makes the screen the grid's data
 * source and delegate, so counts, card sizes and moves are answered here from the pure virtual
 * page list each tool keeps. A pick goes from presentPDFPicker through the picker delegate to
 * loadPages. loadPages copies the file, loads its pages by the variant given at construction, and
 * refreshes buttons, grid and focus. A long press drives the grid's interactive movement, which
 * ends in moveItemAtIndexPath.
 */
#include "pagetools/PageGridVC.h"

#include <QPointer>

#include "common/BarButtons.h"
#include "common/EmptyHint.h"
#include "documents/PickFailureToast.h"
#include "documents/PickedFileCopy.h"
#include "pagetools/PageImageView.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"

PageGridVC::PageGridVC(LoadVariant variant, QObject* parent) : UIViewController(parent), variant_(variant) {}

void PageGridVC::setupBackButton() {
    setCustomBackButton(this, [this] { leftBarBtnPressed(); });
}

void PageGridVC::leftBarBtnPressed() {
    if (UINavigationController* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void PageGridVC::setUpPageGrid() {
    collectionView->setDelegate(this);
    collectionView->setDataSource(this);
    longPressGesture = new UILongPressGestureRecognizer(
        [this](UIGestureRecognizer* gesture) { handleLongGestureWithGesture(gesture); });
    View::addGestureRecognizer(collectionView, longPressGesture);
    emptyHintLbl = EmptyHint::make(
        NSLocalizedString(QStringLiteral("No PDF yet. Tap \u201cChoose PDF\u201d to see its pages here.")));
    EmptyHint::fillViewport(emptyHintLbl, collectionView);
    updateEmptyHint();
}

void PageGridVC::updateEmptyHint() {
    if (emptyHintLbl) emptyHintLbl->setHidden(pageCount() > 0);
}

void PageGridVC::presentPDFPicker() {
    // importCopy hands the screen a copy of the file, and at most one file may be chosen; the
    // picker appears without animation.
    auto* picker = new UIDocumentPickerViewController({UTType::pdf}, UIDocumentPickerMode::importCopy);
    picker->setDelegate(this);
    picker->setAllowsMultipleSelection(false);
    presentViewController(picker, false);
}

void PageGridVC::documentPickerDidPickDocumentsAtURLs(UIDocumentPickerViewController*, const QList<QUrl>& urls) {
    loadPages(urls);
}

void PageGridVC::documentPickerWasCancelled(UIDocumentPickerViewController*) {
    Console::print(QStringLiteral("view was cancelled"));
}

void PageGridVC::loadPages(const QList<QUrl>& urls) {
    if (urls.isEmpty()) return;
    QUrl copy;
    try {
        // Only the first URL is used. A failed copy throws, shows the pick failure and leaves the
        // pages as they were.
        copy = copyPickedFileToDocuments(urls.first());
    } catch (const FileError& error) {
        showPickFailure(view(), error);  // the copy rule has printed why
        return;
    }
    // The pages are dropped before loading, so with replace a file that is no readable PDF leaves
    // an empty grid.
    if (variant_ == LoadVariant::replace) removeAllPages();
    const QList<PageImage> pages = loadPageImages(copy.toLocalFile());
    // With append, an unreadable file returns here, so buttons, grid and focus stay untouched.
    if (pages.isEmpty() && variant_ == LoadVariant::append) return;
    for (const PageImage& page : pages) appendPage(page);
    // The focus is recorded before updateButtons, which may hide the control that holds it.
    const QPointer<QWidget> focus = KeyboardFocus::focusIn(view());
    updateButtons();
    collectionView->reloadData();
    // The pick button may have gone: the pages come next.
    KeyboardFocus::refocusIfGone(view(), focus, collectionView->hasItems() ? collectionView : nullptr);
}

int PageGridVC::numberOfItemsInSection(UICollectionView*, int) {
    return pageCount();
}

QSizeF PageGridVC::sizeForItemAtIndexPath(UICollectionView* view, UICollectionViewFlowLayout*, const IndexPath&) {
    // This gives about three cards per row: a 320-pixel viewport gives (320 − 10) / 3.1 = 100 wide
    // and 160 tall.
    const qreal width = (view->viewport()->width() - 10) / 3.1;
    return QSizeF(width, width + 60);
}

bool PageGridVC::canMoveItemAtIndexPath(UICollectionView*, const IndexPath&) {
    return true;
}

void PageGridVC::moveItemAtIndexPath(UICollectionView* view, const IndexPath& source, const IndexPath& destination) {
    // A source outside the list is ignored, and a destination past the end is clamped: with 5
    // pages, row 7 becomes 4. The source check also keeps std::clamp away from an empty list,
    // whose upper bound would be -1.
    if (source.row < 0 || source.row >= pageCount()) return;
    movePage(source.row, std::clamp(destination.row, 0, pageCount() - 1));
    QPointer<UICollectionView> grid(view);
    // The reload runs on a later main-queue turn rather than inside the grid's move callback, and
    // it is skipped if the grid is gone.
    DispatchQueue::main().async([grid] {
        if (grid) grid->reloadData();
    });
}

void PageGridVC::didSelectItemAtIndexPath(UICollectionView*, const IndexPath&) {
    Console::print(QStringLiteral("Tapped on Page"));
}

void PageGridVC::handleLongGestureWithGesture(UIGestureRecognizer* gesture) {
    switch (gesture->state()) {
    case UIGestureRecognizer::State::began: {
        // Movement starts only when the press lands on a card.
        const IndexPath path = collectionView->indexPathForItemAtPoint(gesture->locationInView(collectionView));
        if (path.isValid()) collectionView->beginInteractiveMovementForItemAtIndexPath(path);
        break;
    }
    case UIGestureRecognizer::State::changed:
        collectionView->updateInteractiveMovementTargetPosition(gesture->locationInView(gesture->view()));
        break;
    case UIGestureRecognizer::State::ended: collectionView->endInteractiveMovement(); break;
    // Cancelled, failed and any other state cancel the movement.
    default: collectionView->cancelInteractiveMovement(); break;
    }
}

void PageGridVC::configureCard(UICollectionViewCell* card, PageImageView* pageImageView, UILabel* pageNumbLbl,
                               UIButton* deletePageBtn, int row) {
    pageImageView->setPageImage(pageImage(row));
    pageNumbLbl->setText(QString::number(row + 1));
    card->setAccessibleName(QStringLiteral("Page %1").arg(row + 1));
    // A radius of half the height turns the button into a circle and the label into a pill. For
    // row 2, the card shows 3 and is named "Page 3".
    View::layer(deletePageBtn).setCornerRadius(deletePageBtn->height() / 2.0);
    View::layer(pageNumbLbl).setCornerRadius(pageNumbLbl->height() / 2.0);
}
