#pragma once

#include <QFileDialog>
#include <QLabel>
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
    virtual void documentPickerDidPickDocumentsAtURLs(UIDocumentPickerViewController* picker,
                                                      const QList<QUrl>& urls) = 0;
    virtual void documentPickerWasCancelled(UIDocumentPickerViewController* picker) { Q_UNUSED(picker); }
};

// importCopy: the delegate gets copies of the chosen files in a private inbox folder made for
// this pick, so what the app does with them never touches the originals; the copies are removed
// when the delegate call returns, so a delegate that keeps a file copies or moves it during the
// call. A chosen file that cannot be copied (unreadable, gone, not a file) is handed on as
// itself, so the delegate's own copy of it fails and reports why; a pick is never a cancel.
// open: the chosen files themselves.
enum class UIDocumentPickerMode { importCopy, open };

// The system document picker: a file browser (a non-native QFileDialog inside the screen, laid
// out for the window: one column of names, a readable type filter, and the usual places (Home,
// Documents, Downloads, Pictures, Desktop, those that exist) beside the list on a wide window and
// above it at phone width) offering
// only files of the given content types, presented like any screen and never blocking. Choosing
// files or cancelling dismisses the picker, then tells the delegate. A picker for PDF alone
// accepts only files the PDF layer takes for PDFs, whatever the name: "%PDF-" within the first
// 1024 bytes, or, without it, a structure that parses (asked of the open check, probePDFFile);
// another choice is refused with a message in the picker, which stays open. Main thread.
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

    // The folder the browser starts in. When empty: the folder of the last pick of the same
    // document types (kept in the user defaults) while it exists, else the user's home folder.
    QUrl directoryURL() const { return directoryURL_; }
    void setDirectoryURL(const QUrl& url) { directoryURL_ = url; }

    // The file-name patterns for the document types ("*.pdf"), and the browser's type filter:
    // the kind of file when the types share one, "PDF documents (*.pdf)".
    static QStringList nameFiltersForTypes(const QStringList& documentTypes);
    static QString nameFilterForTypes(const QStringList& documentTypes);

    // Acts as the user choosing these files (only the first without multiple selection); an
    // empty list acts as Cancel. A refused choice leaves the picker open with its message.
    void pickDocumentsAtURLs(const QList<QUrl>& urls);
    // The message of the last refused choice; empty when none is shown.
    QString refusalMessage() const;

    // For a copy handed to a delegate by an importCopy picker (during the delegate call), the
    // chosen file it was made from; any other URL is its own original.
    static QUrl originalURL(const QUrl& url);
    // Removes the pickers' copies left by runs that ended during a pick. Called at start.
    static void removeStaleCopies();
    // Acts as the user tapping Cancel.
    void cancel();
    // Escape, Alt+Left and the mouse's back button act as Cancel.
    bool accessibilityPerformEscape() override;

    // The folders the side bar offers: home, documents, downloads, pictures and desktop, those
    // that exist, each once.
    static QList<QUrl> places();

    // The browser inside the picker (after the view has loaded).
    QFileDialog* fileDialog() const { return dialog_; }

protected:
    void loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // False (with the message shown) when a PDF-only picker is offered a file that can be read
    // and does not start like a PDF.
    bool acceptsChoice(const QStringList& paths);
    void finish(const QList<QUrl>& urls);
    void layOutForPhone(QFileDialog* dialog);
    void fitPlacesToWidth(QFileDialog* dialog);
    void nameHomePlace(QFileDialog* dialog);
    QString startFolder() const;
    void rememberFolderOf(const QUrl& picked) const;

    QStringList documentTypes_;
    UIDocumentPickerMode mode_;
    UIDocumentPickerDelegate* delegate_ = nullptr;
    QPointer<QObject> delegateObject_;
    bool delegateIsObject_ = false;
    bool allowsMultipleSelection_ = false;
    bool finished_ = false;
    QUrl directoryURL_;
    QPointer<QFileDialog> dialog_;
    QPointer<QLabel> message_;
};
