#pragma once

#include <QList>
#include <QUrl>
#include <memory>
#include <optional>

#include "documents/LocalFileManager.h"
#include "documents/SelectedFile.h"
#include "platform/ui/UIDocumentPickerViewController.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

namespace Ui {
class SelectedFilesVC;
}
class UIButton;

// The merge screen: the user picks PDFs, puts them in order, drops some, and joins all their
// pages, in list order, into one new document in the app folder. Presented full screen.
class SelectedFilesVC : public UIViewController,
                        public UITableViewDataSource,
                        public UITableViewDelegate,
                        public UIDocumentPickerDelegate {
    Q_OBJECT

public:
    explicit SelectedFilesVC(QObject* parent = nullptr);
    ~SelectedFilesVC() override;

    std::optional<LocalFileManager> localFileManager;
    // The chosen files; list order is merge order, and one file may stand in it more than once.
    QList<SelectedFile> urlArays;
    UITableView* tableView = nullptr;
    UIButton* selectPDFBtn = nullptr;
    UIButton* mergePDFNow = nullptr;

    void viewDidLoad() override;
    // Escape, Alt+Left and the mouse's back button act as the back button.
    bool accessibilityPerformEscape() override;

    // Copies each picked file into the Documents directory and appends it to the list; a file
    // that cannot be copied is left out.
    void importPickedFiles(const QList<QUrl>& urls);
    // Writes the merged document under a free name in the app folder, then closes the screen;
    // when nothing can be written the user is told and the screen stays.
    void mergeSelectedFiles();

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const IndexPath& indexPath) override;
    bool canMoveRowAtIndexPath(UITableView* tableView, const IndexPath& indexPath) override;
    void commitEditingStyle(UITableView* tableView, UITableViewCellEditingStyle style,
                            const IndexPath& indexPath) override;
    void moveRowAtIndexPath(UITableView* tableView, const IndexPath& source, const IndexPath& destination) override;
    qreal heightForRowAtIndexPath(UITableView* tableView, const IndexPath& indexPath) override;
    UITableViewCellEditingStyle editingStyleForRowAtIndexPath(UITableView* tableView,
                                                              const IndexPath& indexPath) override;
    bool shouldIndentWhileEditingRowAtIndexPath(UITableView* tableView, const IndexPath& indexPath) override;

    void documentPickerDidPickDocumentsAtURLs(UIDocumentPickerViewController* picker, const QList<QUrl>& urls) override;
    void documentPickerWasCancelled(UIDocumentPickerViewController* picker) override;

public Q_SLOTS:
    void selectPDF();
    void mergerPDFNow();
    void backBtnPressed();

protected:
    void loadView() override;

private:
    void reloadList();

    std::unique_ptr<Ui::SelectedFilesVC> ui_;
};
