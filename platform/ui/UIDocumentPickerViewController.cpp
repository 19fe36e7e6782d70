#include "platform/ui/UIDocumentPickerViewController.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QHash>
#include <QUuid>
#include <QVBoxLayout>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/URL.h"

namespace {

const QHash<QString, QStringList>& patternsByType() {
    static const QHash<QString, QStringList> patterns{
        {UTType::pdf, {QStringLiteral("*.pdf")}},
        {UTType::plainText, {QStringLiteral("*.txt"), QStringLiteral("*.text")}},
        {UTType::rtf, {QStringLiteral("*.rtf")}},
        {UTType::wordDocument, {QStringLiteral("*.doc")}},
        {UTType::wordOpenXML, {QStringLiteral("*.docx")}},
        {UTType::excelSpreadsheet, {QStringLiteral("*.xls")}},
        {UTType::spreadsheetOpenXML, {QStringLiteral("*.xlsx")}},
        {UTType::powerpointPresentation, {QStringLiteral("*.ppt")}},
        {UTType::presentationOpenXML, {QStringLiteral("*.pptx")}},
        {UTType::image,
         {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.png"), QStringLiteral("*.heic"),
          QStringLiteral("*.gif"), QStringLiteral("*.bmp"), QStringLiteral("*.webp"), QStringLiteral("*.tif"),
          QStringLiteral("*.tiff")}},
        {UTType::item, {QStringLiteral("*")}},
    };
    return patterns;
}

QList<QUrl> localFileURLs(const QStringList& paths) {
    QList<QUrl> urls;
    for (const QString& path : paths) urls.append(fileURLWithPath(path));
    return urls;
}

}  // namespace

UIDocumentPickerViewController::UIDocumentPickerViewController(const QStringList& documentTypes,
                                                               UIDocumentPickerMode mode, QObject* parent)
    : UIViewController(parent), documentTypes_(documentTypes), mode_(mode) {}

UIDocumentPickerDelegate* UIDocumentPickerViewController::delegate() const {
    if (delegateIsObject_ && !delegateObject_) return nullptr;
    return delegate_;
}

void UIDocumentPickerViewController::setDelegate(UIDocumentPickerDelegate* delegate) {
    delegate_ = delegate;
    delegateObject_ = dynamic_cast<QObject*>(delegate);
    delegateIsObject_ = delegateObject_ != nullptr;
}

void UIDocumentPickerViewController::setAllowsMultipleSelection(bool allows) {
    allowsMultipleSelection_ = allows;
    if (dialog_) dialog_->setFileMode(allows ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
}

QStringList UIDocumentPickerViewController::nameFiltersForTypes(const QStringList& documentTypes) {
    QStringList patterns;
    for (const QString& type : documentTypes) {
        for (const QString& pattern : patternsByType().value(type)) {
            if (!patterns.contains(pattern)) patterns.append(pattern);
        }
    }
    return patterns;
}

void UIDocumentPickerViewController::loadView() {
    auto* container = new QWidget;
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* dialog = new QFileDialog(container);
    dialog->setWindowFlags(Qt::Widget);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::ReadOnly);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(allowsMultipleSelection_ ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    const QStringList patterns = nameFiltersForTypes(documentTypes_);
    dialog->setNameFilter(QCoreApplication::translate("UIDocumentPickerViewController", "Documents (%1)")
                              .arg(patterns.isEmpty() ? QStringLiteral("-") : patterns.join(QLatin1Char(' '))));
    dialog->setDirectory(directoryURL_.isEmpty() ? QDir::homePath() : urlPath(directoryURL_));
    dialog->setObjectName(QStringLiteral("documentPicker"));
    dialog->setAccessibleName(QStringLiteral("Document picker"));
    layout->addWidget(dialog);
    connect(dialog, &QFileDialog::filesSelected, this,
            [this](const QStringList& paths) { pickDocumentsAtURLs(localFileURLs(paths)); });
    connect(dialog, &QFileDialog::rejected, this, &UIDocumentPickerViewController::cancel);
    dialog_ = dialog;
    setView(container);
    dialog->open();
}

void UIDocumentPickerViewController::pickDocumentsAtURLs(const QList<QUrl>& urls) {
    if (urls.isEmpty()) {
        cancel();
        return;
    }
    const QList<QUrl> chosen = allowsMultipleSelection_ ? urls : urls.mid(0, 1);
    finish(mode_ == UIDocumentPickerMode::importCopy ? importedCopies(chosen) : chosen);
}

void UIDocumentPickerViewController::cancel() {
    finish({});
}

QList<QUrl> UIDocumentPickerViewController::importedCopies(const QList<QUrl>& urls) {
    const QString inbox = QDir::tempPath() + QLatin1Char('/') + QCoreApplication::applicationName() +
                          QStringLiteral("-Inbox/") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDir().mkpath(inbox);
    QList<QUrl> copies;
    for (const QUrl& url : urls) {
        const QUrl copy = appendingPathComponent(fileURLWithPath(inbox, true), lastPathComponent(url));
        try {
            FileManager::defaultManager().copyItemAtURL(url, copy);
            copies.append(copy);
        } catch (const FileError&) {
            // A file that went away or cannot be read is not handed on.
        }
    }
    return copies;
}

void UIDocumentPickerViewController::finish(const QList<QUrl>& urls) {
    if (finished_) return;
    finished_ = true;
    const QPointer<UIDocumentPickerViewController> self(this);
    if (presentingViewController()) dismissViewControllerAnimated(true);
    if (!self) return;
    UIDocumentPickerDelegate* target = delegate();
    if (!target) return;
    if (urls.isEmpty()) {
        target->documentPickerWasCancelled(this);
    } else {
        target->documentPickerDidPickDocumentsAtURLs(this, urls);
    }
}
