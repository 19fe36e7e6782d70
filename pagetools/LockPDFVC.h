#pragma once

#include <QList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

#include "documents/LocalFileManager.h"
#include "documents/PDFFile.h"
#include "platform/foundation/AtomicFileWriter.h"
#include "platform/ui/UIDocumentPickerViewController.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

namespace Ui {
class LockPDFVC;
}
class UIAlertController;
class UIButton;

// The lock tool: the user chooses PDFs one pick at a time (each is copied into the temporary
// "SelectedFiles" folder and listed), types one password, and every listed file gets a
// password-protected copy "Locked PDF <name> <time stamp>.pdf" in the app folder. The picked
// originals are never touched. Pushed by the tools grid.
class LockPDFVC : public UIViewController,
                  public UITableViewDataSource,
                  public UITableViewDelegate,
                  public UIDocumentPickerDelegate {
    Q_OBJECT

public:
    explicit LockPDFVC(QObject* parent = nullptr);
    ~LockPDFVC() override;

    // The scene "LockPDFVC" of the storyboard "Main".
    static LockPDFVC* instantiate();

    UITableView* tableView = nullptr;
    UIButton* addMoreBtn = nullptr;
    UIButton* ConvertBtn = nullptr;
    UIButton* importFileFloatingBtn = nullptr;
    // The chosen files, in the order they were picked; never two of the same name.
    QList<PDFFile> urlArays;
    // Run once a locking run has closed the screen.
    std::function<void()> onSuccess;
    std::optional<LocalFileManager> localFileManager;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // <Documents>/SelectedFiles/, made when missing.
    QUrl selectedFilesFolderURL() const;
    // Removes everything in the temporary folder; stops at the first failure.
    void clearTempFolder() const;
    // "Choose PDF" while the list is empty; "Lock" and the plus button otherwise.
    void refreshButtons();
    void presentPDFPicker();
    // Copies each picked file into the temporary folder and lists it. A file already listed is
    // refused with a toast and ends the pick; another file of a listed name gets a copy of its
    // own under the next free name; a file that cannot be copied is left out ("Error: ...").
    void importPickedFiles(const QList<QUrl>& urls);
    // The password prompt; its "Lock" locks every listed file into folder.
    void askPasswordAndLock(const QUrl& folder);
    // Locks the listed files with the password typed into the alert, away from the main thread,
    // then reports the count; the locked files are made durable once at the end. A password of
    // more than PDFWriteOptions::maximumPasswordBytes bytes is refused with a toast and nothing
    // is written.
    void lockAllFiles(UIAlertController* alert, const QUrl& folder);
    // Writes a copy of the chosen file's PDF (its copy at file.pdffileURL), protected by password
    // (open and owner password), into folder under a free name made of the chosen file's own
    // name (file.pdfName, whatever its copy is called); the copy is kept only when it opens again
    // with the password. False when the file is no readable PDF, needs a password itself, the
    // password is empty (that would write an unprotected file) or the write fails (the reason
    // goes to the console). Safe on any thread.
    static bool lockDocument(const PDFFile& file, const QString& password, const QUrl& folder,
                             FileDurability durability = FileDurability::immediate);
    // The toast with the count, then the screen closes and onSuccess runs.
    void finishLocking(int count);

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(UITableView* tableView, const IndexPath& indexPath) override;
    void willDisplayCell(UITableView* tableView, UITableViewCell* cell, const IndexPath& indexPath) override;

    void documentPickerDidPickDocumentsAtURLs(UIDocumentPickerViewController* picker, const QList<QUrl>& urls) override;
    void documentPickerWasCancelled(UIDocumentPickerViewController* picker) override;

public Q_SLOTS:
    void addMoreBtnPressed();
    void addFileFloatingBtnPressed();
    void righBtnPressed();
    void convertBtnPressed();
    void leftBarBtnPressed();

protected:
    void loadView() override;

private:
    void removeFile(int row);

    std::unique_ptr<Ui::LockPDFVC> ui_;
};
