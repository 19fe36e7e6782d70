#pragma once

#include "platform/pdfview/QLPreviewController.h"

// The markup editor: the preview with markup, in editing from the start. It offers no share
// button and no system editing shortcuts; undo is its own toolbar button.
class PencilKitViewController : public QLPreviewController {
    Q_OBJECT

public:
    using QLPreviewController::QLPreviewController;

    UIEditingInteractionConfiguration editingInteractionConfiguration() const override {
        return UIEditingInteractionConfiguration::none;
    }

    void viewDidLoad() override;
};
