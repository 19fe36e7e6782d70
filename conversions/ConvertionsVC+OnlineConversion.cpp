// The online conversion of office and text files: pick, import copy, upload, download.
#include <QPointer>

#include "conversions/ConversionUpload.h"
#include "conversions/ConvertionsVC.h"
#include "documents/FileNaming.h"
#include "documents/PickedFileCopy.h"
#include "documents/ShowAlert.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/URL.h"
#include "platform/net/Reachability.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/SKStoreReviewController.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UITabBarController.h"

namespace {

// Timeout in seconds for fetching the converted file.
constexpr double downloadTimeoutSeconds = 60;

// Only a web address may name the converted file; anything else (a local path above all) is
// refused before a download starts.
bool isWebAddress(const QUrl& url) {
    // Scheme comparison is case-insensitive, and a host is required, so "file" addresses and
    // addresses without a host are refused.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void printDownloadError(const QString& description) {
    Console::print(QStringLiteral("Error took place while downloading a file. Error description: ") + description);
}

}  // namespace

void ConvertionsVC::presentOfficeDocumentPicker(const QStringList& documentTypes) {
    // Without a network the alert is shown and no picker is presented.
    if (!isNetworkReachable()) {
        showAlert(this, NSLocalizedString(QStringLiteral("No Internet")),
                  QStringLiteral("No Internet Connection. Please check your connection."),
                  NSLocalizedString(QStringLiteral("Ok")));
        return;
    }
    // importCopy hands back a copy of the picked file; only one file may be chosen.
    auto* picker = new UIDocumentPickerViewController(documentTypes, UIDocumentPickerMode::importCopy, this);
    picker->setAllowsMultipleSelection(false);
    picker->setDelegate(this);
    presentViewController(picker, true);
}

void ConvertionsVC::documentPickerDidPickDocumentsAtURLs(UIDocumentPickerViewController*, const QList<QUrl>& urls) {
    importForConversion(urls);
}

void ConvertionsVC::documentPickerWasCancelled(UIDocumentPickerViewController*) {
    Console::print(QStringLiteral("view was cancelled"));
    // Only the cancel path dismisses here; a finished pick is dismissed by the picker itself.
    dismissViewControllerAnimated(true);
}

void ConvertionsVC::importForConversion(const QList<QUrl>& urls) {
    // An empty pick is ignored; of several URLs only the first is used.
    if (urls.isEmpty()) return;
    // fileName is set from the picked name before the copy, so it keeps that value even when the
    // copy fails.
    fileName = lastPathComponent(urls.first());
    QUrl copy;
    try {
        copy = copyPickedFileToDocuments(urls.first());
    } catch (const FileError&) {
        // The pick could not be read or placed: say so rather than doing nothing.
        ProgressOverlay::hideHUDForView(view(), true);
        showConversionFailure();
        return;
    }
    Console::print(QStringLiteral("Copied file!"));
    // The overlay stays until showConversionFailure or the success path in finishDownload hides
    // it.
    ProgressOverlay::showHUDAddedTo(view(), true);
    const QPointer<ConvertionsVC> screen(this);
    // Sent with no text parameters, an empty content type and no progress callback; the upload
    // name repeats the stem, so a copy "report.docx" goes as "report.report.docx".
    uploadForConversion(
        HTTPMethod::post, convertionApiUrl, {}, deletingPathExtension(lastPathComponent(copy)), copy, {},
        [screen](const std::optional<HTTPURLResponse>&, const ApiResponse& reply) {
            // The screen is guarded; a reply arriving after it is gone is dropped.
            if (screen) screen->handleConversionReply(reply);
        },
        nullptr,
        [screen](const QString&) {
            if (screen) screen->showConversionFailure();
        });
}

void ConvertionsVC::handleConversionReply(const ApiResponse& reply) {
    // Strict parsing turns malformed text into an invalid address, which isWebAddress then
    // refuses.
    const QUrl address(reply.data.url, QUrl::StrictMode);
    if (!isWebAddress(address)) {
        printDownloadError(QStringLiteral("\"%1\" is not a web address.").arg(reply.data.url));
        showConversionFailure();
        return;
    }
    downloadConvertedFile(address);
}

void ConvertionsVC::downloadConvertedFile(const QUrl& url) {
    if (!localFileManager) return;
    // The name is the moment the download starts; the folder decides at the end whether it is
    // still free.
    const LocalFileManager store = *localFileManager;
    const QString name = pdfFileName();
    const QPointer<ConvertionsVC> screen(this);
    HTTPClient::shared().download(
        url, downloadTimeoutSeconds,
        [screen, store, name](const QString& location, const std::optional<HTTPURLResponse>& response,
                              const std::optional<NetworkError>& error) {
            // Every UI step inside finishDownload is queued on the main queue, so it does not rely
            // on the thread the client calls back on.
            finishDownload(screen, location, response, error, store, name);
        });
}

void ConvertionsVC::finishDownload(const QPointer<ConvertionsVC>& screen, const QString& location,
                                   const std::optional<HTTPURLResponse>& response,
                                   const std::optional<NetworkError>& error, const LocalFileManager& store,
                                   const QString& name) {
    // Queues the failure alert on the main queue; the optional reason is put before "Please try
    // again".
    const auto fail = [screen](const QString& reason = {}) {
        DispatchQueue::main().async([screen, reason] {
            if (screen) screen->showConversionFailure(reason);
        });
    };
    // "nil" is printed when the location is empty without an error object.
    if (location.isEmpty() || error) {
        printDownloadError(error ? error->localizedDescription() : QStringLiteral("nil"));
        fail();
        return;
    }
    if (!response || !response->isSuccessful()) {
        printDownloadError(response
                               ? QStringLiteral("The server answered with status code %1.").arg(response->statusCode)
                               : QStringLiteral("The answer is not an HTTP response."));
        fail();
        return;
    }
    // A server may answer 200 with an error page or a cut-off body: only a PDF is a conversion.
    if (!PDFDocument::fromPath(location)) {
        printDownloadError(QStringLiteral("The downloaded file is no PDF."));
        fail();
        return;
    }
    // The destination is chosen only now, after every check has passed.
    const QUrl destination = store.freeDestination(store.rootFolderURL(), name);
    try {
        // Copied from the client's download location; a copy error's text reaches the user.
        store.filesManager->copyItemAtURL(fileURLWithPath(location), destination);
    } catch (const FileError& copyError) {
        Console::print(QStringLiteral("Error creating a file ") + destination.toString() + QStringLiteral(" : ") +
                       copyError.localizedDescription());
        fail(copyError.localizedDescription());
        return;
    }
    Console::print(QStringLiteral("Successfully downloaded. Status code: ") + QString::number(response->statusCode));
    // Success is announced on the main queue: the overlay is hidden, then the success toast and
    // tab switch follow.
    DispatchQueue::main().async([screen] {
        if (!screen) return;
        ProgressOverlay::hideHUDForView(screen->view(), true);
        screen->showConversionSuccess();
    });
}

void ConvertionsVC::showConversionSuccess() {
    Toast::show(view(), QStringLiteral("Converted To PDF successfully."), 2.0);
    SKStoreReviewController::requestReview();
    // Index 2 is the tab the photo and scan paths call kDocumentsTab.
    if (UITabBarController* tabs = tabBarController()) tabs->setSelectedIndex(2);
}

void ConvertionsVC::showConversionFailure(const QString& reason) {
    // Hiding the overlay here means every failure path clears it, whoever calls.
    ProgressOverlay::hideHUDForView(view(), true);
    const QString retry = QStringLiteral("Please try again");
    showAlert(this, QStringLiteral("Something went wrong"),
              reason.isEmpty() ? retry : reason + QLatin1Char(' ') + retry, QStringLiteral("Ok"));
}
