// Photos to PDF: the operations of the tools screen that turn photos of the library into one
// document.

#include <QPointer>

#include "conversions/ConvertionsVC.h"
#include "conversions/ImagePagesPDFJob.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Dispatch.h"
#include "platform/media/MultiPhotoPickerController.h"
#include "platform/media/PHAssetDescription.h"
#include "platform/media/PhotoAccessSettings.h"
#include "platform/ui/SKStoreReviewController.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UITabBarController.h"

namespace {

// Tab selected after a successful write.
constexpr int kDocumentsTab = 2;

// A text in its debug form: quoted, with quotes and backslashes escaped.
QString debugForm(QString text) {
    // Backslashes are doubled before quotes are escaped, so the added escapes are not doubled: a"b
    // becomes "a\"b".
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

}  // namespace

void ConvertionsVC::presentPhotoPicker(int maxSelection, std::function<void(const QList<PHAsset>& assets)> completion) {
    QPointer<ConvertionsVC> self(this);
    // Authorization is requested and the picker presented at once, without waiting for the answer;
    // a denial later puts the settings alert up.
    PHPhotoLibrary::requestAuthorization([self](PHAuthorizationStatus status) {
        if (self) self->handlePhotoAuthorization(status);
    });

    // The picker starts with nothing preselected; maxSelection caps how many can be chosen.
    auto* picker = new MultiPhotoPickerController(QList<PHAsset>());
    picker->setMaxSelection(maxSelection);
    // This handler does not check the screen; it only prints.
    picker->onSelect = [](const PHAsset& asset) { Console::print(debugForm("Selected: " + description(asset))); };
    picker->onDeselect = [self](const PHAsset& asset) {
        if (self) Console::print(debugForm("Deselected: " + description(asset)));
    };
    picker->onCancel = [self](const QList<PHAsset>& assets) {
        if (self) Console::print(debugForm("Canceled with selections: " + description(assets)));
    };
    // The completion runs later on the main queue and only while the screen exists, so the
    // "Finished" line is printed before it.
    picker->onFinish = [self, completion = std::move(completion)](const QList<PHAsset>& assets) {
        if (!self) return;
        DispatchQueue::main().async([self, completion, assets] {
            if (self && completion) completion(assets);
        });
        Console::print(debugForm("Finished with selections: " + description(assets)));
    };
    presentViewController(picker, true);
}

void ConvertionsVC::handlePhotoAuthorization(PHAuthorizationStatus status) {
    switch (status) {
    // Only a denial reaches the user; the other states are printed, and notDetermined does
    // nothing.
    case PHAuthorizationStatus::restricted: Console::print(QStringLiteral("restricted")); break;
    case PHAuthorizationStatus::denied: showPhotoAccessAlert(); break;
    case PHAuthorizationStatus::authorized: Console::print(QStringLiteral("authorized")); break;
    case PHAuthorizationStatus::limited: Console::print(QStringLiteral("limited")); break;
    case PHAuthorizationStatus::notDetermined: break;
    }
}

void ConvertionsVC::showPhotoAccessAlert() {
    auto* alert = UIAlertController::alertControllerWithTitle(
        QStringLiteral("Allow access to your photos"),
        QStringLiteral("This lets you share from your camera roll and enables other features for photos and videos. "
                       "Go to your settings and tap \"Photos\"."),
        UIAlertControllerStyle::alert);
    // "Not Now" has no action and only closes the alert.
    alert->addAction(QStringLiteral("Not Now"), UIAlertActionStyle::cancel);
    QPointer<ConvertionsVC> self(this);
    alert->addAction(QStringLiteral("Open Settings"), UIAlertActionStyle::defaultStyle, [self] {
        if (self) self->openAppSettings();
    });
    presentViewController(alert, true);
}

void ConvertionsVC::openAppSettings() {
    // An invalid settings address, or one the application cannot open, does nothing.
    const QUrl settings(UIApplicationOpenSettingsURLString());
    if (!settings.isValid()) return;
    if (UIApplication::shared().canOpenURL(settings)) UIApplication::shared().openURL(settings);
}

void ConvertionsVC::photosToPDF(const QList<PHAsset>& assets) {
    // Without a file manager nothing is written; the toast shows the write-failure text with no
    // description.
    if (!localFileManager) {
        Toast::show(view(), imagePagesFailureText({ImagePagesPDFWriter::Outcome::writeFailed, {}}),
                    Toast::defaultDuration);
        return;
    }
    // Photos are appended in the order they were picked; the result closure receives the view
    // controller passed in as its first argument.
    writeImagePagesInBackground(
        this, *localFileManager,
        [assets](ImagePagesPDFWriter& writer) {
            // A photo that delivers no picture (gone, unreadable or fake) is left out.
            for (const PHAsset& asset : assets) writer.appendImageFile(asset.localIdentifier);
        },
        [](UIViewController* self, const ImagePagesWriteResult& result) {
            // Any outcome other than written prints the description, if there is one, and shows
            // the failure toast.
            if (result.outcome != ImagePagesPDFWriter::Outcome::written) {
                if (!result.errorDescription.isEmpty()) Console::print(result.errorDescription);
                Toast::show(self->view(), imagePagesFailureText(result), Toast::defaultDuration);
                return;
            }
            // On success: toast, review request, then the documents tab if the screen is inside a
            // tab bar controller.
            Toast::show(self->view(), QStringLiteral("Converted To PDF successfully."), Toast::defaultDuration);
            SKStoreReviewController::requestReview();
            if (UITabBarController* tabs = self->tabBarController()) tabs->setSelectedIndex(kDocumentsTab);
        });
}
