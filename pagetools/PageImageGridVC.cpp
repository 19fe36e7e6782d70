#include "pagetools/PageImageGridVC.h"

#include "platform/ui/CALayer.h"
#include "platform/ui/UIButton.h"

void PageImageGridVC::addFileFloatingBtnPressed() {
    presentPDFPicker();
}

void PageImageGridVC::updateButtons() {
    addFilefloatingBtn->setHidden(!pdfPages.isEmpty());
    saveBtn->setHidden(pdfPages.isEmpty());
}

OrganizedPDFCVCell* PageImageGridVC::dequeueCard(UICollectionView* view, const IndexPath& indexPath) {
    auto* cell = static_cast<OrganizedPDFCVCell*>(view->dequeueReusableCell(QStringLiteral("OrganizedPDFCVCell"), indexPath));
    configureCard(cell->pageImageView, cell->pageNumbLbl, cell->deletePageBtn, indexPath.row);
    cell->setDelegate(this);
    View::layer(cell).setBackgroundColor(UIColor::whiteColor());
    return cell;
}

void PageImageGridVC::deletePage(OrganizedPDFCVCell* cell) {
    const IndexPath path = collectionView->indexPathForCell(cell);
    if (!path.isValid() || path.row >= pdfPages.size()) return;
    pdfPages.removeAt(path.row);
    if (pdfPages.isEmpty()) updateButtons();
    collectionView->reloadData();
}
