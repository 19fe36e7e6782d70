/*
 * Runs the contacts screen. loadView builds the widgets from the generated form, and viewDidLoad
 * makes this object the table's data source and delegate and fills phoneContacts from the address
 * book. Each row's check-box callback shares its row's PhoneContact with the list, so a tap flips
 * isSelected on that shared object and a queued reload redraws the box. The convert button hands
 * the list to ContactsToPDFCreator and saves the document through localFileManager, then toasts
 * and pops, or toasts the failure. UI work started from callbacks is queued on the main queue
 * behind guarded pointers and is dropped if the screen is gone.
 */
#include "conversions/ContactsToPDFVC.h"

#include <QPointer>

#include "common/BarButtons.h"
#include "common/CardMask.h"
#include "conversions/ContactsTableViewCell.h"
#include "conversions/ContactsToPDFCreator.h"
#include "conversions/PopAfterSuccess.h"
#include "documents/FileNaming.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileError.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationItem.h"
#include "ui_ContactsToPDFVC.h"

namespace {
// Reuse identifier used both to register the cell class in loadView and to dequeue in
// cellForRowAtIndexPath; the two must match.
const QString kCellIdentifier = QStringLiteral("ContactsTableViewCell");
constexpr qreal kRowHeight = 70;
// Handed to ContactsToPDFCreator as its first argument when the table document is built.
constexpr qreal kTableUnit = 20;
constexpr qreal kButtonCornerRadius = 7;
constexpr qreal kCardCornerRadius = 8;
// Corner radius and spacing given to maskAsCard for every row about to be shown.
constexpr qreal kCardGap = 4;

// ["a", "b"]
QString consoleList(const QStringList& items) {
    // Items are wrapped in quotes without escaping; an empty list prints "[]".
    QStringList quoted;
    for (const QString& item : items) quoted.append(u'"' + item + u'"');
    return u'[' + quoted.join(QStringLiteral(", ")) + u']';
}

// mail keeps only contacts with at least one email, message only those with at least one phone
// number, none keeps every contact.
bool passes(const PhoneContact& contact, ContactsFilter filter) {
    switch (filter) {
    case ContactsFilter::none: return true;
    case ContactsFilter::mail: return !contact.email.isEmpty();
    case ContactsFilter::message: return !contact.phoneNumber.isEmpty();
    }
    // Reached only for a value outside the enum's cases, which is kept like none.
    return true;
}
}  // namespace

ContactsToPDFVC::ContactsToPDFVC(QObject* parent)
    : UIViewController(parent), ui_(std::make_unique<Ui::ContactsToPDFVC>()) {}

ContactsToPDFVC::~ContactsToPDFVC() = default;

void ContactsToPDFVC::loadView() {
    auto* view = new QWidget;
    ui_->setupUi(view);
    // Plain pointers to widgets owned by view; ui_ itself only holds the generated setup code.
    tableView = ui_->tableView;
    convertToPDFBtn = ui_->convertToPDFBtn;
    // Registration must come before the first dequeue, which the reload queued in viewDidLoad
    // guarantees.
    tableView->registerCellClass<ContactsTableViewCell>(kCellIdentifier);
    tableView->setSeparatorStyle(UITableView::SeparatorStyle::none);
    convertToPDFBtn->setTitleColor(UIColor::whiteColor());
    convertToPDFBtn->setCursor(Qt::PointingHandCursor);
    View::layer(convertToPDFBtn).setBackgroundColor(UIColor::rgb(255, 45, 39));
    connect(convertToPDFBtn, &QAbstractButton::clicked, this, &ContactsToPDFVC::convertToPDFBtnPressed);
    setView(view);
}

void ContactsToPDFVC::viewDidLoad() {
    UIViewController::viewDidLoad();
    navigationItem().setTitle(NSLocalizedString(QStringLiteral("Contacts To PDF")));
    convertToPDFBtn->setTitle(NSLocalizedString(QStringLiteral("Convert To PDF")));
    // Created here; convertContactsToPDF refuses to write and shows the failure toast while it is
    // empty.
    localFileManager.emplace();
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    View::layer(convertToPDFBtn).setCornerRadius(kButtonCornerRadius);
    loadContacts();
    // Rows cannot be selected; only the check box changes a contact's state.
    tableView->setAllowsSelection(false);
    setupBackButton();
}

void ContactsToPDFVC::setupBackButton() {
    // Guarded so a back tap delivered after this screen is destroyed does nothing.
    QPointer<ContactsToPDFVC> self(this);
    setCustomBackButton(this, [self] {
        if (self) self->leftBarBtnPressed();
    });
}

void ContactsToPDFVC::leftBarBtnPressed() {
    if (UINavigationController* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void ContactsToPDFVC::loadContacts() {
    // Cleared first so a repeated call does not list contacts twice.
    phoneContacts.clear();
    for (const CNContact& contact : PhoneContacts::fetchContacts()) {
        // Shared ownership lets a cell's check-box closure and the list point at the same contact,
        // so a toggle is seen by the conversion.
        auto listed = std::make_shared<PhoneContact>(contact);
        if (passes(*listed, filter)) phoneContacts.append(listed);
    }
    for (const auto& contact : std::as_const(phoneContacts)) {
        Console::print(QStringLiteral("Name -> ") + contact->name.value_or(QString()));
        Console::print(QStringLiteral("Email -> ") + consoleList(contact->email));
        Console::print(QStringLiteral("Phone Number -> ") + consoleList(contact->phoneNumber));
    }
    // Reads the address book a second time and prints the digits of every contact's numbers,
    // without applying filter.
    for (const QString& digits : phoneNumberDigits(PhoneContacts::fetchContacts())) Console::print(digits);

    QPointer<ContactsToPDFVC> self(this);
    // The reload is queued rather than run inline; a screen destroyed before it runs is skipped.
    DispatchQueue::main().async([self] {
        if (self) self->tableView->reloadData();
    });
}

QStringList ContactsToPDFVC::phoneNumberDigits(const QList<CNContact>& contacts) {
    QStringList digits;
    for (const CNContact& contact : contacts) {
        for (const CNPhoneNumber& number : contact.phoneNumbers) digits.append(number.digits());
    }
    return digits;
}

int ContactsToPDFVC::numberOfRowsInSection(UITableView*, int) {
    return int(phoneContacts.size());
}

qreal ContactsToPDFVC::heightForRowAtIndexPath(UITableView*, const IndexPath&) {
    return kRowHeight;
}

UITableViewCell* ContactsToPDFVC::cellForRowAtIndexPath(UITableView* table, const IndexPath& indexPath) {
    auto* cell = qobject_cast<ContactsTableViewCell*>(table->dequeueReusableCell(kCellIdentifier, indexPath));
    // A dequeued cell of another class or a row outside the list gets an empty plain cell instead
    // of an out-of-range access.
    if (!cell || indexPath.row < 0 || indexPath.row >= phoneContacts.size()) return new UITableViewCell;
    const std::shared_ptr<PhoneContact> contact = phoneContacts.at(indexPath.row);
    // value(0) gives an empty text for a contact with no phone number, so the label is cleared
    // rather than keeping a reused row's text.
    cell->contactLbl->setText(contact->phoneNumber.value(0));
    cell->nameLbl->setText(contact->name.value_or(QString()));
    cell->setAccessibleName(contact->name.value_or(QString()).trimmed());
    // Half the button's current height as radius makes it a circle.
    View::layer(cell->checkBoxBtn).setCornerRadius(cell->checkBoxBtn->height() / 2.0);

    QPointer<ContactsToPDFVC> self(this);
    // The closure is replaced every time a cell is reused, so a tap always toggles the contact of
    // the row the cell shows now; it keeps that contact alive through its shared pointer.
    cell->checkBoxButtonPress = [contact, self] {
        if (!self) return;
        contact->isSelected = !contact->isSelected;
        // The reload is queued so it runs after the click has been handled, not from inside it.
        DispatchQueue::main().async([self] {
            if (self) self->tableView->reloadData();
        });
    };
    // Checked state and image are set from the model on every call because a reused cell still
    // shows its previous row's state.
    cell->checkBoxBtn->setChecked(contact->isSelected);
    cell->checkBoxBtn->setImage(UIImage::systemImageNamed(contact->isSelected ? QStringLiteral("checkmark.circle.fill")
                                                                              : QStringLiteral("circle")));
    return cell;
}

void ContactsToPDFVC::willDisplayCell(UITableView*, UITableViewCell* cell, const IndexPath&) {
    if (auto* row = qobject_cast<ContactsTableViewCell*>(cell)) maskAsCard(row, kCardCornerRadius, kCardGap);
}

void ContactsToPDFVC::convertToPDFBtnPressed() {
    convertContactsToPDF();
}

void ContactsToPDFVC::convertContactsToPDF() {
    const QString name = fileName(QStringLiteral("Contacts"), QStringLiteral(".pdf"));
    // Three column titles and every listed contact, checked or not.
    const ContactsToPDFCreator creator(
        kTableUnit, {QStringLiteral("Full name"), QStringLiteral("Contacts"), QStringLiteral("Emails")}, phoneContacts);
    // A list without contacts gives a document without pages; that is not written.
    const std::shared_ptr<PDFDocument> document = PDFDocument::fromData(creator.createPDF());
    // Fails on bytes that do not parse as a document, on a document with zero pages, or when no
    // file manager exists.
    if (!document || document->pageCount() == 0 || !localFileManager) {
        showFailureToast();
        return;
    }
    try {
        // A FileError from choosing the place or writing ends the conversion with its description
        // printed and shown; the screen stays.
        document->saveToURL(localFileManager->freeDestination(localFileManager->rootFolderURL(), name));
    } catch (const FileError& error) {
        Console::print(error.localizedDescription());
        showFailureToast(error.localizedDescription());
        return;
    }
    // The success toast is queued on the main queue; popAfterSuccess then takes the screen off the
    // stack.
    QPointer<ContactsToPDFVC> self(this);
    DispatchQueue::main().async([self] {
        if (self) Toast::show(self->view(), QStringLiteral("PDF created successfully"));
    });
    popAfterSuccess(this);
}

void ContactsToPDFVC::showFailureToast(const QString& reason) {
    // With an empty reason only this sentence is shown; otherwise the reason follows on its own
    // line.
    QString text = QStringLiteral("Something went wrong, please try gain.");
    if (!reason.isEmpty()) text += QLatin1Char('\n') + reason;
    QPointer<ContactsToPDFVC> self(this);
    // The text is captured by value, since the toast runs after this call returns.
    DispatchQueue::main().async([self, text] {
        if (self) Toast::show(self->view(), text);
    });
}
