/*
 * Puts the preview into editing, animated, once its view has loaded.
 */
#include "documents/PencilKitViewController.h"

void PencilKitViewController::viewDidLoad() {
    QLPreviewController::viewDidLoad();
    setEditing(true, true);
}
