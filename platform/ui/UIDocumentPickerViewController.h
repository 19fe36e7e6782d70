#pragma once

#include <QFileDialog>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include "platform/ui/UIViewController.h"

class UIDocumentPickerViewController;

// Content type identifiers the picker understands (others are matched by nothing).
namespace UTType {
inline const QString pdf = QStringLiteral("com.adobe.pdf");
inline const QString plainText = QStringLiteral("public.plain-text");
inline const QString rtf = QStringLiteral("public.rtf");
inline const QString wordDocument = QStringLiteral("com.microsoft.word.doc");
inline const QString wordOpenXML = QStringLiteral("org.openxmlformats.wordprocessingml.document");
inline const QString excelSpreadsheet = QStringLiteral("com.microsoft.excel.xls");
inline const QString spreadsheetOpenXML = QStringLiteral("org.openxmlformats.spreadsheetml.sheet");
inline const QString powerpointPresentation = QStringLiteral("com.microsoft.powerpoint.ppt");
inline const QString presentationOpenXML = QStringLiteral("org.openxmlformats.presentationml.presentation");
inline const QString image = QStringLiteral("public.image");
inline const QString item = QStringLiteral("public.item");  // anything
}  // namespace UTType

// Told what the user did with a picker. Not owned by the picker: its owner keeps it alive while
// the picker is shown (a delegate that is also a QObject is skipped once it is destroyed).
class UIDocumentPickerDelegate {
public:
    virtual ~UIDocumentPickerDelegate() = default;
    virtual void documentPickerDidPickDocumentsAtURLs(UIDocumentPickerViewController* picker, const QList<QUrl>& urls) = 0;
    virtual void documentPickerWasCancelled(UIDocumentPickerViewController* picker) { Q_UNUSED(picker); }
};

// importCopy: the delegate gets copies of the chosen files in a private inbox folder, so what
// the app does with them never touches the originals (a file that cannot be copied is left out;
// when none can be, the pick ends as a cancel). open: the chosen files themselves.
enum class UIDocumentPickerMode { importCopy, open };

// The system document picker: a file browser (a non-native QFileDialog inside the screen) offering
// only files of the given content types, presented like any screen and never blocking. Choosing
// files or cancelling dismisses the picker, then tells the delegate.
//
// Tests: present it, then answer it as the user would with pickDocumentsAtURLs() or cancel().
class UIDocumentPickerViewController : public UIViewController {
    Q_OBJECT

public:
    UIDocumentPickerViewController(const QStringList& documentTypes, UIDocumentPickerMode mode,
                                   QObject* parent = nullptr);

    QStringList documentTypes() const { return documentTypes_; }
    UIDocumentPickerMode documentPickerMode() const { return mode_; }

    UIDocumentPickerDelegate* delegate() const;
    void setDelegate(UIDocumentPickerDelegate* delegate);

    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool allows);

    // The folder the browser starts in; the user's home folder when empty.
    QUrl directoryURL() const { return directoryURL_; }
    void setDirectoryURL(const QUrl& url) { directoryURL_ = url; }

    // The file-name filter for the document types, as the browser uses it ("*.pdf *.PDF").
    static QStringList nameFiltersForTypes(const QStringList& documentTypes);

    // Acts as the user choosing these files (only the first without multiple selection); an
    // empty list acts as Cancel.
    void pickDocumentsAtURLs(const QList<QUrl>& urls);
    // Acts as the user tapping Cancel.
    void cancel();

    // The browser inside the picker (after the view has loaded).
    QFileDialog* fileDialog() const { return dialog_; }

protected:
    void loadView() override;

private:
    // Copies of the files in a new inbox folder; a file that cannot be copied is left out.
    static QList<QUrl> importedCopies(const QList<QUrl>& urls);
    void finish(const QList<QUrl>& urls);

    QStringList documentTypes_;
    UIDocumentPickerMode mode_;
    UIDocumentPickerDelegate* delegate_ = nullptr;
    QPointer<QObject> delegateObject_;
    bool delegateIsObject_ = false;
    bool allowsMultipleSelection_ = false;
    bool finished_ = false;
    QUrl directoryURL_;
    QPointer<QFileDialog> dialog_;
};
