// Scanner to PDF: the operations of the tools screen that turn scanned pages into one document.

#include <QPointer>

#include "conversions/ConvertionsVC.h"
#include "conversions/ImagePagesPDFJob.h"
#include "documents/ShowAlert.h"
#include "platform/foundation/Console.h"
#include "platform/media/SaneScanner.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UITabBarController.h"

namespace {
constexpr int kDocumentsTab = 2;
}

void ConvertionsVC::startDocumentScan() {
    // Looking for scanners takes seconds (USB, network): the overlay says the tap was taken.
    ProgressOverlay::showHUDAddedTo(view(), true);
    QPointer<ConvertionsVC> self(this);
    SaneScanner::fetchDevices([self](const QList<ScannerDevice>& devices, const QString& error) {
        if (!self) return;
        ProgressOverlay::hideHUDForView(self->view(), true);
        if (devices.isEmpty()) {
            // The reason is SANE's when it could not even start.
            showAlert(self, QStringLiteral("No scanner found."), error, QStringLiteral("Ok"));
            return;
        }
        if (self->presentedViewController()) return;
        auto* camera = new VNDocumentCameraViewController;
        camera->setDevices(devices);
        camera->setDelegate(self);
        self->presentViewController(camera, true);
    });
}

void ConvertionsVC::documentCameraViewControllerDidFinishWithScan(VNDocumentCameraViewController* controller,
                                                                  const VNDocumentCameraScan& scan) {
    scanToPDF(controller, scan);
}

void ConvertionsVC::scanToPDF(VNDocumentCameraViewController* controller, const VNDocumentCameraScan& scan) {
    QPointer<ConvertionsVC> self(this);
    auto finish = [self](UIViewController* camera, const ImagePagesWriteResult& result) {
        if (!self) return;
        if (!result.errorDescription.isEmpty()) Console::print(result.errorDescription);
        camera->dismissViewControllerAnimated(true, [self, result] {
            if (!self) return;
            if (result.outcome == ImagePagesPDFWriter::Outcome::written)
                self->showScanSuccess();
            else
                Toast::show(self->view(), imagePagesFailureText(result), Toast::defaultDuration);
        });
    };
    if (!localFileManager) {
        finish(controller, {ImagePagesPDFWriter::Outcome::writeFailed, {}});
        return;
    }
    // The overlay covers the camera, which stays up until the document is written.
    writeImagePagesInBackground(
        controller, *localFileManager,
        [scan](ImagePagesPDFWriter& writer) {
            for (int index = 0; index < scan.pageCount(); ++index) writer.appendImage(scan.imageOfPageAtIndex(index));
        },
        finish);
}

void ConvertionsVC::showScanSuccess() {
    if (UITabBarController* tabs = tabBarController()) tabs->setSelectedIndex(kDocumentsTab);
    Toast::show(view(), QStringLiteral("Converted To PDF"), Toast::defaultDuration);
}
