#pragma once

#include <QList>
#include <QPointer>
#include <memory>
#include <optional>

#include "app/BaseVC.h"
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
// read afresh every time the screen is about to be shown.
class HomeVC : public BaseVC, public UITableViewDataSource, public UITableViewDelegate {
    Q_OBJECT

public:
    static constexpr qreal kRowHeight = 96.0;

    explicit HomeVC(QObject* parent = nullptr);
    ~HomeVC() override;

    UITableView* tableView = nullptr;
    UIImageView* covertedImageView = nullptr;
    UIButton* mergrPDFbtn = nullptr;
    // The rows, in display order.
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

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(UITableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const IndexPath& indexPath) override;
    UITableViewCellEditingStyle editingStyleForRowAtIndexPath(UITableView* tableView, const IndexPath& indexPath) override;
    UISwipeActionsConfigurationPtr trailingSwipeActionsConfigurationForRowAtIndexPath(UITableView* tableView,
                                                                                      const IndexPath& indexPath) override;

public Q_SLOTS:
    void fetchViewModels();
    void mergePDFBtnPressed();
    void textFieldDidChange();

protected:
    void loadView() override;

private:
    void deleteDocument(const IndexPath& indexPath);
    void removeDocument(const std::shared_ptr<File>& file);
    void renameDocument(const IndexPath& indexPath);
    void setEmptyStateShown(bool shown);

    std::unique_ptr<Ui::HomeVC> ui_;
};
