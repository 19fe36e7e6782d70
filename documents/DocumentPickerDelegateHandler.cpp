/*
 * Shows a document picker limited to the chosen type, copies the single picked file into Documents
 * and reports the copy's URL or its error through the callbacks that presentPicker stored. The
 * presentation and both callbacks are posted to the main queue. Each of them first checks through
 * a QPointer that the handler still exists. A new presentPicker call replaces the callbacks of any
 * earlier one.
 */
#include "documents/DocumentPickerDelegateHandler.h"

#include "documents/PickedFileCopy.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/UIViewController.h"

namespace {

QStringList contentTypes(DocumentPickerDelegateHandler::DocumentType type) {
    switch (type) {
    // Every DocumentType has a case; the empty list after the switch is reached only for a value
    // outside the enum.
    case DocumentPickerDelegateHandler::DocumentType::PDF: return {UTType::pdf};
    }
    return {};
}

}  // namespace

DocumentPickerDelegateHandler::DocumentPickerDelegateHandler(UIViewController* controller, DocumentType type,
                                                             QObject* parent)
    : QObject(parent), controller(controller), type(type) {}

void DocumentPickerDelegateHandler::presentPicker(SuccessCallback onSuccess, ErrorCallback onError) {
    successCallback = std::move(onSuccess);
    errorCallback = std::move(onError);
    QPointer<UIDocumentPickerViewController> picker =
        new UIDocumentPickerViewController(contentTypes(type), UIDocumentPickerMode::importCopy, this);
    picker->setDelegate(this);
    picker->setAllowsMultipleSelection(false);
    const QPointer<DocumentPickerDelegateHandler> self(this);
    // Shown on a later turn: a picker destroyed meanwhile is skipped, and one whose handler or
    // screen is gone is deleted rather than shown.
    DispatchQueue::main().async([self, picker] {
        if (!picker) return;
        if (!self || !self->controller) {
            picker->deleteLater();
            return;
        }
        self->controller->presentViewController(picker, false);
    });
}

void DocumentPickerDelegateHandler::documentPickerDidPickDocumentsAtURLs(UIDocumentPickerViewController*,
                                                                         const QList<QUrl>& urls) {
    // Only the first URL is used, since multiple selection is off.
    if (urls.isEmpty()) return;
    const QPointer<DocumentPickerDelegateHandler> self(this);
    try {
        // The copy runs at once inside the delegate call; only its result is posted, so neither
        // callback runs inside that call.
        const QUrl copy = copyPickedFileToDocuments(urls.first());
        DispatchQueue::main().async([self, copy] {
            if (self && self->successCallback) self->successCallback(copy);
        });
    } catch (const FileError& error) {
        DispatchQueue::main().async([self, error] {
            if (self && self->errorCallback) self->errorCallback(error);
        });
    }
}

void DocumentPickerDelegateHandler::documentPickerWasCancelled(UIDocumentPickerViewController*) {
    Console::print(QStringLiteral("view was cancelled"));
}
