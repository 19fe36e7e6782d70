/*
 * Declares the side menu controller. It is its own table data source and delegate, and the
 * delegate of the mail composer it presents.
 */
#pragma once

#include <QStringList>
#include <memory>

#include "common/BaseVC.h"
#include "platform/ui/MFMailComposeViewController.h"
#include "platform/ui/UITableView.h"

namespace Ui {
class LeftMenuVC;
}

// The side menu: "Rate us", "Support" and "Share".
class LeftMenuVC : public BaseVC,
                   public MFMailComposeViewControllerDelegate,
                   public UITableViewDataSource,
                   public UITableViewDelegate {
    Q_OBJECT

public:
    explicit LeftMenuVC(QObject* parent = nullptr);
    ~LeftMenuVC() override;

    // Set by loadView from the form; null until the view has loaded.
    UITableView* tableViewLefMenu = nullptr;

    // The rows, in order; shown as they are.
    static const QStringList& menuTitles();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Always three, the size of menuTitles, whatever the section.
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const IndexPath& indexPath) override;
    // Every row is 60 points high.
    qreal heightForRowAtIndexPath(UITableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const IndexPath& indexPath) override;

    // Called when the support mail is finished; it only dismisses the composer.
    void mailComposeControllerDidFinish(MFMailComposeViewController* controller, MFMailComposeResult result,
                                        const QString& error) override;

protected:
    void loadView() override;

private:
    void rateUs();
    void contactSupport();
    void shareApp();

    std::unique_ptr<Ui::LeftMenuVC> ui_;
};
