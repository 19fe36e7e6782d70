/*
 * Works on page views and view trees. currentPageIndex asks the view's document for the index of
 * the first visible page. hideScrollIndicators and findPDFView search the tree depth first, so the
 * first match in pre-order is the one taken.
 */
#include "documents/PDFViewLookup.h"

#include <QAbstractScrollArea>

#include "platform/pdf/PDFDocument.h"
#include "platform/pdfview/CustomPDFView.h"

int currentPageIndex(const PDFView& view) {
    const auto pages = view.visiblePages();
    if (pages.isEmpty() || !view.document()) return 1;
    return view.document()->indexForPage(*pages.first());
}

void hideScrollIndicators(PDFView& view) {
    for (UIView* child : allSubviews(View::subviews(&view))) {
        if (auto* scroll = qobject_cast<QAbstractScrollArea*>(child)) {
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // Only the first scroll area in pre-order is changed; any nested deeper or later keeps
            // its indicators.
            return;
        }
    }
}

QList<UIView*> allSubviews(const QList<UIView*>& views) {
    QList<UIView*> all;
    for (UIView* view : views) {
        all << view;
        // Each view's whole subtree is added before its next sibling.
        all << allSubviews(View::subviews(view));
    }
    return all;
}

CustomPDFView* findPDFView(UIView* root, const QString& accessibilityIdentifier) {
    if (!root) return nullptr;
    if (auto* pdfView = qobject_cast<CustomPDFView*>(root);
        pdfView && View::accessibilityIdentifier(pdfView) == accessibilityIdentifier)
        return pdfView;
    for (UIView* child : View::subviews(root)) {
        if (CustomPDFView* found = findPDFView(child, accessibilityIdentifier)) return found;
    }
    return nullptr;
}
