/*
 * The shared half of the page-picture grid screens. adoptScene stores the grid and the two buttons
 * and wires them, so it must run before the other methods, which dereference those outlets.
 * dequeueCard fills each card and makes this object its delete delegate. deletePage drops that
 * card's page from pdfPages and reloads the grid. updateButtons shows exactly one of the two
 * buttons, depending on whether pdfPages is empty.
 */
#include "pagetools/PageImageGridVC.h"

#include "pagetools/PageGridButtons.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIButton.h"

namespace {
// Registration in adoptScene and dequeueing in dequeueCard must use the same identifier, or no
// card comes back.
const QString kCellIdentifier = QStringLiteral("OrganizedPDFCVCell");
}  // namespace

void PageImageGridVC::adoptScene(UICollectionView* grid, UIButton* pickButton, UIButton* saveButton) {
    collectionView = grid;
    addFilefloatingBtn = pickButton;
    saveBtn = saveButton;
    collectionView->registerCellClass<OrganizedPDFCVCell>(kCellIdentifier);
    PageGridButtons::style(addFilefloatingBtn, saveBtn);
    addFilefloatingBtn->setTitle(NSLocalizedString(QStringLiteral("Choose PDF")));
    connect(addFilefloatingBtn, &QAbstractButton::clicked, this, &PageImageGridVC::addFileFloatingBtnPressed);
    connect(saveBtn, &QAbstractButton::clicked, this, &PageImageGridVC::saveBtnPressed);
}

void PageImageGridVC::addFileFloatingBtnPressed() {
    presentPDFPicker();
}

void PageImageGridVC::updateButtons() {
    // The pick button shows only while there are no pages, and the save button only while there
    // are some.
    addFilefloatingBtn->setHidden(!pdfPages.isEmpty());
    saveBtn->setHidden(pdfPages.isEmpty());
    updateEmptyHint();
}

OrganizedPDFCVCell* PageImageGridVC::dequeueCard(UICollectionView* view, const IndexPath& indexPath) {
    auto* cell = static_cast<OrganizedPDFCVCell*>(view->dequeueReusableCell(kCellIdentifier, indexPath));
    configureCard(cell, cell->pageImageView, cell->pageNumbLbl, cell->deletePageBtn, indexPath.row);
    // Rows count from 0 but the spoken name counts from 1, so row 0 is read as "Remove page 1".
    cell->deletePageBtn->setAccessibleName(QStringLiteral("Remove page %1").arg(indexPath.row + 1));
    cell->setRemovalControl(cell->deletePageBtn);
    cell->setDelegate(this);
    View::layer(cell).setBackgroundColor(UIColor::whiteColor());
    return cell;
}

void PageImageGridVC::deletePage(OrganizedPDFCVCell* cell) {
    const IndexPath path = collectionView->indexPathForCell(cell);
    // A cell no longer in the grid gives an invalid path, and a row past the list's end is
    // ignored, so a stale tap removes nothing.
    if (!path.isValid() || path.row >= pdfPages.size()) return;
    pdfPages.removeAt(path.row);
    // The buttons change only when the last page goes, which switches the screen back to the pick
    // button.
    if (pdfPages.isEmpty()) updateButtons();
    collectionView->reloadData();
}
