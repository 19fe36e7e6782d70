#pragma once

#include "pagetools/PageGridVC.h"
#include "platform/ui/UIGestureRecognizer.h"

// A long-press drag of the page tool's card at from onto the place of the card at to.
inline void dragPageCard(PageGridVC* screen, int from, int to) {
    auto* layout = screen->collectionView->collectionViewLayout();
    UIGestureRecognizer* press = screen->longPressGesture;
    press->simulate(UIGestureRecognizer::State::began,
                    layout->frameForItemAtIndexPath(IndexPath::forRow(from)).center());
    press->simulate(UIGestureRecognizer::State::changed,
                    layout->frameForItemAtIndexPath(IndexPath::forRow(to)).center());
    press->simulate(UIGestureRecognizer::State::ended, layout->frameForItemAtIndexPath(IndexPath::forRow(to)).center());
}
