#pragma once

class QWidget;

// The progress overlay ("HUD"): a rounded dark square with a spinning activity indicator,
// centred over a view. While shown it covers the whole view and takes every touch and click,
// so nothing underneath can be used.
class ProgressOverlay {
public:
    // Adds an overlay over view (fading in when animated).
    static void showHUDAddedTo(QWidget* view, bool animated);
    // Hides the overlay last added to view (fading out when animated). Returns false, and does
    // nothing, when none is shown there.
    static bool hideHUDForView(QWidget* view, bool animated);

    // Whether an overlay is shown over view (one that is fading out no longer counts).
    static bool isShownOn(const QWidget* view);
};
