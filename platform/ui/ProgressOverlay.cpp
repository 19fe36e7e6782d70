/*
 * Static helpers over ProgressOverlayView that keep no list of their own: the overlays are found
 * as the view's direct children of that type. One that is dismissing is skipped, so a hide acts
 * only on live overlays and a fading one no longer counts as shown.
 */
#include "platform/ui/ProgressOverlay.h"

#include "platform/ui/ProgressOverlayView.h"

namespace {
// The overlays over view that are not on their way out, oldest first.
QList<ProgressOverlayView*> activeOverlays(const QWidget* view) {
    QList<ProgressOverlayView*> overlays;
    // A null view has no overlays, so hiding returns false and isShownOn is false.
    if (view == nullptr) return overlays;
    for (auto* overlay : view->findChildren<ProgressOverlayView*>(Qt::FindDirectChildrenOnly)) {
        if (!overlay->isHiding()) overlays.append(overlay);
    }
    return overlays;
}
}  // namespace

void ProgressOverlay::showHUDAddedTo(QWidget* view, bool animated) {
    if (view != nullptr) new ProgressOverlayView(view, animated);
}

bool ProgressOverlay::hideHUDForView(QWidget* view, bool animated) {
    const auto overlays = activeOverlays(view);
    if (overlays.isEmpty()) return false;
    overlays.last()->dismiss(animated);
    return true;
}

bool ProgressOverlay::isShownOn(const QWidget* view) {
    return !activeOverlays(view).isEmpty();
}
