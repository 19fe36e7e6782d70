#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>

#include "platform/foundation/FileError.h"
#include "platform/ui/UIDocumentPickerViewController.h"

class UIViewController;

// The single-PDF import picker of the tools: presents a document picker from its screen and
// hands the copy of the picked file in the Documents directory (or the copy's error) to the
// callbacks, always on a later turn of the main queue. The owner keeps the handler alive while
// its picker is shown.
class DocumentPickerDelegateHandler : public QObject, public UIDocumentPickerDelegate {
    Q_OBJECT

public:
    enum class DocumentType { PDF };
    using SuccessCallback = std::function<void(const QUrl& copyURL)>;
    using ErrorCallback = std::function<void(const FileError& error)>;

    DocumentPickerDelegateHandler(UIViewController* controller, DocumentType type, QObject* parent = nullptr);

    // Replaces the callbacks, then presents a new picker from the controller on the main queue
    // (nothing when the controller is gone by then).
    void presentPicker(SuccessCallback onSuccess, ErrorCallback onError);

    void documentPickerDidPickDocumentsAtURLs(UIDocumentPickerViewController* picker, const QList<QUrl>& urls) override;
    // Prints "view was cancelled"; no callback runs.
    void documentPickerWasCancelled(UIDocumentPickerViewController* picker) override;

    QPointer<UIViewController> controller;
    DocumentType type;
    SuccessCallback successCallback;
    ErrorCallback errorCallback;
};
