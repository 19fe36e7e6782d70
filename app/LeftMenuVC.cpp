/*
 * Runs the side menu, a three-row table whose rows ask for a store review, compose a support mail
 * or share the store link. The view is built from its form in loadView, the table's delegate and
 * data source are set in viewDidLoad, and the rows reload each time the menu appears. Titles come
 * from menuTitles, and a tap dispatches on the row's index, so the order there must match the
 * switch in didSelectRowAtIndexPath.
 */
#include "app/LeftMenuVC.h"

#include <QUrl>

#include "app/LeftMenuTVCell.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Console.h"
#include "platform/ui/SKStoreReviewController.h"
#include "platform/ui/UIActivityViewController.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPopoverPresentationController.h"
#include "ui_LeftMenuVC.h"

namespace {
const QString kCellIdentifier = QStringLiteral("LeftMenuTVCell");
constexpr qreal kRowHeight = 60.0;
const QString kSubjectSeparator = QStringLiteral(" v");
const QString kMailBody = QStringLiteral("This information will help us to find your issue.");
const QString kNoMailMessage = QStringLiteral("Setup your email first");
const QString kNoMailButton = QStringLiteral("ok");

QColor pictureTint() {
    return QColor::fromRgbF(0 / 255.0, 181 / 255.0, 109 / 255.0, 1.0);
}
}  // namespace

LeftMenuVC::LeftMenuVC(QObject* parent) : BaseVC(parent), ui_(std::make_unique<Ui::LeftMenuVC>()) {}

LeftMenuVC::~LeftMenuVC() = default;

const QStringList& LeftMenuVC::menuTitles() {
    static const QStringList titles{QStringLiteral("Rate us"), QStringLiteral("Support"), QStringLiteral("Share")};
    return titles;
}

void LeftMenuVC::loadView() {
    auto* view = new QWidget;
    ui_->setupUi(view);
    // Kept in a public field for the data source and the share popover's anchor.
    tableViewLefMenu = ui_->tableViewLefMenu;
    tableViewLefMenu->registerCellClass<LeftMenuTVCell>(kCellIdentifier);
    tableViewLefMenu->setSeparatorInsetLeft(68);
    ui_->appIconView->setImage(UIImage::imageNamed(QStringLiteral("AppIcon")));
    ui_->versionLbl->setText(QStringLiteral("Version ") + Bundle::appVersion());
    ui_->versionLbl->setTextColor(UIColor::secondaryLabelColor());
    ui_->versionLbl->setContentsMargins(24, 8, 16, 20);
    setView(view);
}

void LeftMenuVC::viewDidLoad() {
    BaseVC::viewDidLoad();
    // Set here, after loadView has made the table.
    tableViewLefMenu->setDelegate(this);
    tableViewLefMenu->setDataSource(this);
}

void LeftMenuVC::viewWillAppear(bool animated) {
    BaseVC::viewWillAppear(animated);
    // Reloaded on every appearance, so the rows are rebuilt each time the menu is about to show.
    tableViewLefMenu->reloadData();
}

int LeftMenuVC::numberOfRowsInSection(UITableView*, int) {
    return static_cast<int>(menuTitles().size());
}

UITableViewCell* LeftMenuVC::cellForRowAtIndexPath(UITableView* tableView, const IndexPath& indexPath) {
    // Cells come from the class registered in loadView under the same identifier.
    auto* cell = static_cast<LeftMenuTVCell*>(tableView->dequeueReusableCell(kCellIdentifier));
    const QString& title = menuTitles().at(indexPath.row);
    cell->menuOptionLbl->setText(title);
    // Each row's picture is the image named exactly like its title, e.g. "Share".
    cell->imageViewLeftMenu->setImage(UIImage::imageNamed(title));
    cell->imageViewLeftMenu->setTintColor(pictureTint());
    cell->setAccessibleName(title);
    return cell;
}

qreal LeftMenuVC::heightForRowAtIndexPath(UITableView*, const IndexPath&) {
    return kRowHeight;
}

void LeftMenuVC::didSelectRowAtIndexPath(UITableView* tableView, const IndexPath& indexPath) {
    Console::print(QStringLiteral("You tapped cell number %1.").arg(indexPath.row));
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Rows 0, 1 and 2 follow menuTitles; any other index does nothing.
    switch (indexPath.row) {
    case 0: rateUs(); break;
    case 1: contactSupport(); break;
    case 2: shareApp(); break;
    default: break;
    }
}

void LeftMenuVC::rateUs() {
    SKStoreReviewController::requestReview();
}

void LeftMenuVC::contactSupport() {
    // Without a mail account, an alert with one "ok" button is shown and nothing else happens.
    if (!MFMailComposeViewController::canSendMail()) {
        auto* alert = new UIAlertView;
        alert->addButtonWithTitle(kNoMailButton);
        alert->setMessage(kNoMailMessage);
        alert->show();
        return;
    }
    auto* composer = new MFMailComposeViewController;
    composer->setMailComposeDelegate(this);
    // The recipient comes from the info dictionary key SupportEmail. The subject is the app name,
    // then " v", then the version.
    composer->setToRecipients({Bundle::main().objectForInfoDictionaryKey(QStringLiteral("SupportEmail")).toString()});
    composer->setSubject(Bundle::appName() + kSubjectSeparator + Bundle::appVersion());
    composer->setMessageBody(kMailBody, true);
    presentViewController(composer, true);
}

void LeftMenuVC::shareApp() {
    // Parsed strictly. An invalid or scheme-less link makes the share do nothing, with no message.
    const QUrl link(Bundle::main().objectForInfoDictionaryKey(QStringLiteral("AppStoreLink")).toString(),
                    QUrl::StrictMode);
    if (!link.isValid() || link.scheme().isEmpty()) return;
    auto* sheet = new UIActivityViewController(QVariantList{link});
    // Anchored to the table when the sheet shows as a popover; otherwise there is no popover to
    // set.
    if (UIPopoverPresentationController* popover = sheet->popoverPresentationController()) {
        popover->setSourceView(tableViewLefMenu);
    }
    presentViewController(sheet, true);
}

void LeftMenuVC::mailComposeControllerDidFinish(MFMailComposeViewController* controller, MFMailComposeResult,
                                                const QString&) {
    // Dismissed whatever the result or error.
    controller->dismissViewControllerAnimated(true);
}
