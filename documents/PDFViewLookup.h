#pragma once

#include <QList>
#include <QString>

#include "platform/ui/UIView.h"

class CustomPDFView;
class PDFView;

// What the preview and the markup editor ask of page views and view trees.

// The index of the first visible page; 1 (the second page) when no page is visible or the view
// has no document.
int currentPageIndex(const PDFView& view);

// Turns off both scroll indicators of the first scroll view inside the page view.
void hideScrollIndicators(PDFView& view);

// Every view of the given trees, depth first: each view before its descendants.
QList<UIView*> allSubviews(const QList<UIView*>& views);

// The first CustomPDFView with the accessibility identifier in root's tree (root included).
CustomPDFView* findPDFView(UIView* root, const QString& accessibilityIdentifier);
