#pragma once

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "conversions/PhoneContact.h"
#include "documents/LocalFileManager.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

namespace Ui {
class ContactsToPDFVC;
}
class UIButton;

// "Contacts To PDF": every contact of the address book with a check box, written on one button
// as a table document ("Contacts" and the time) into the app folder.
class ContactsToPDFVC : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
    Q_OBJECT

public:
    explicit ContactsToPDFVC(QObject* parent = nullptr);
    ~ContactsToPDFVC() override;

    UITableView* tableView = nullptr;
    UIButton* convertToPDFBtn = nullptr;
    // The listed contacts, in the address book's order.
    QList<std::shared_ptr<PhoneContact>> phoneContacts;
    ContactsFilter filter = ContactsFilter::none;
    // Runs once the screen has been popped after a successful conversion.
    std::function<void()> onSuccess;
    std::optional<LocalFileManager> localFileManager;

    void viewDidLoad() override;
    void setupBackButton();
    // Reads the address book into the list (filtered), prints every contact and the digits of
    // every number, and reloads the table on the main queue.
    void loadContacts();
    // The digits of every phone number of every contact, in order.
    static QStringList phoneNumberDigits(const QList<CNContact>& contacts);
    // Writes every listed contact (checked or not) as a table document under a free name in the
    // app folder, then tells the user and pops the screen; on failure the user is told and the
    // screen stays.
    void convertContactsToPDF();

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(UITableView* tableView, const IndexPath& indexPath) override;
    void willDisplayCell(UITableView* tableView, UITableViewCell* cell, const IndexPath& indexPath) override;

public Q_SLOTS:
    void leftBarBtnPressed();
    void convertToPDFBtnPressed();

protected:
    void loadView() override;

private:
    // "Something went wrong, please try gain.", with the reason (a file error's sentence) under it.
    void showFailureToast(const QString& reason = {});

    std::unique_ptr<Ui::ContactsToPDFVC> ui_;
};
