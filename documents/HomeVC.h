#pragma once

#include <QList>
#include <QPointer>
#include <memory>
#include <optional>

#include "common/BaseVC.h"
#include "documents/File.h"
#include "documents/LocalFileManager.h"
#include "platform/ui/UITableView.h"

namespace Ui {
class HomeVC;
}
class UIAlertController;
class UIButton;
class UIImageView;
class UILabel;

// The home screen: the documents of the app folder, newest first. A tap opens the preview, a
// leftward swipe offers Delete and Rename, the merge button opens the merge screen. The list is
// read afresh every time the screen is about to be shown, off the main thread: the rows appear
// as soon as the folder is read, then each row's page count and thumbnail fill in as its
// document is read. A refresh supersedes the one before it, whose results are dropped.
class HomeVC : public BaseVC, public UITableViewDataSource, public UITableViewDelegate {
    Q_OBJECT

public:
    static constexpr qreal kRowHeight = 96.0;

    explicit HomeVC(QObject* parent = nullptr);
    ~HomeVC() override;

    UITableView* tableView = nullptr;
    UIImageView* covertedImageView = nullptr;
    UIButton* mergrPDFbtn = nullptr;
    // The rows, in display order. A row whose document is not read yet has an empty pagesCount.
    QList<std::shared_ptr<File>> viewModels;
    std::optional<LocalFileManager> localFileManager;
    SortyFileType sortType = SortyFileType::date;
    // The rename alert last built; its Rename action follows what is typed.
    QPointer<UIAlertController> renameAlertController;
    // The name the rename field started with.
    std::optional<QString> renameFileName;
    // The row last tapped.
    int indexPathRow = 0;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The list when it has rows: the keyboard starts on the documents.
    QWidget* preferredFocusedView() override;

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(UITableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const IndexPath& indexPath) override;
    UITableViewCellEditingStyle editingStyleForRowAtIndexPath(UITableView* tableView,
                                                              const IndexPath& indexPath) override;
    UISwipeActionsConfigurationPtr trailingSwipeActionsConfigurationForRowAtIndexPath(
        UITableView* tableView, const IndexPath& indexPath) override;

Q_SIGNALS:
    // The refresh last started has read every row: page counts and thumbnails are in.
    void listingFinished();

public Q_SLOTS:
    // Starts a refresh; returns at once.
    void fetchViewModels();
    void mergePDFBtnPressed();
    void textFieldDidChange();

protected:
    void loadView() override;

private:
    struct ListingRun;
    void showEntries(const QList<std::shared_ptr<File>>& entries, const std::shared_ptr<ListingRun>& run);
    void readEntries(const QList<std::shared_ptr<File>>& entries, const std::shared_ptr<ListingRun>& run);
    void fillRow(const std::shared_ptr<File>& entry, const std::shared_ptr<File>& read);
    void deleteDocument(const IndexPath& indexPath);
    void removeDocument(const std::shared_ptr<File>& file);
    void renameDocument(const IndexPath& indexPath);
    void setEmptyStateShown(bool shown);

    std::unique_ptr<Ui::HomeVC> ui_;
    // The refresh whose rows are shown or awaited.
    std::shared_ptr<ListingRun> listingRun_;
};
