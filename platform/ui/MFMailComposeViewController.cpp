/*
 * Implements a mail compose screen as a view controller. The setters store recipients, subject and
 * body and copy them into the fields once loadView has built them, and user edits flow back into
 * the same members, so send reads what is on screen. send passes the message to MailClient; it and
 * cancel both end in finishWithResult, which reports once to the delegate or else dismisses the
 * composer. canSendMail checks a process-wide optional override before asking MailClient.
 */
#include "platform/ui/MFMailComposeViewController.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QVBoxLayout>

#include "platform/ui/MailClient.h"

namespace {

// A function-local static shared by every composer; an empty value means MailClient is asked.
std::optional<bool>& canSendMailOverride() {
    static std::optional<bool> answer;
    return answer;
}

const char* const kSheetStyle =
    "QWidget#mailComposer { background: white; }"
    "QLabel { color: rgb(142, 142, 147); font-size: 15px; }"
    "QLabel#mailTitle { color: black; font-size: 17px; font-weight: 600; }"
    "QLineEdit, QTextEdit { border: none; background: white; color: black; font-size: 15px; }"
    "QFrame#mailSeparator { background: rgb(200, 199, 204); }"
    "QPushButton { border: none; background: transparent; color: rgb(0, 122, 255); font-size: 17px; padding: 8px; }"
    "QPushButton#mailSend { font-weight: 600; }"
    "QPushButton:disabled { color: rgba(60, 60, 67, 80); }";

// "a, ,b," gives ["a","b"]: SkipEmptyParts drops empty pieces and the trimmed check drops blank
// ones.
QStringList splitRecipients(const QString& text) {
    QStringList recipients;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!part.trimmed().isEmpty()) recipients.append(part.trimmed());
    }
    return recipients;
}

QFrame* separator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("mailSeparator"));
    line->setFixedHeight(1);
    return line;
}

// Adds a label and a stretching line edit as one row, followed by a separator line, and returns
// the edit.
QLineEdit* addFieldRow(QVBoxLayout* layout, QWidget* parent, const QString& label, const QString& name) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 8, 16, 8);
    row->addWidget(new QLabel(label, parent));
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setAccessibleName(label);
    row->addWidget(field, 1);
    layout->addLayout(row);
    layout->addWidget(separator(parent));
    return field;
}

}  // namespace

MFMailComposeViewController::MFMailComposeViewController(QObject* parent) : UIViewController(parent) {
    setTitle(QStringLiteral("New Message"));
}

bool MFMailComposeViewController::canSendMail() {
    return canSendMailOverride().value_or(MailClient::isRegistered());
}

void MFMailComposeViewController::setCanSendMailOverride(std::optional<bool> answer) {
    canSendMailOverride() = answer;
}

MFMailComposeViewControllerDelegate* MFMailComposeViewController::mailComposeDelegate() const {
    // A delegate that was a QObject and has since been destroyed reads as null. A delegate that is
    // not a QObject is returned as given.
    return delegateIsObject_ && delegateObject_.isNull() ? nullptr : delegate_;
}

void MFMailComposeViewController::setMailComposeDelegate(MFMailComposeViewControllerDelegate* delegate) {
    delegate_ = delegate;
    // The dynamic_cast is null for a delegate not derived from QObject, and such a delegate is
    // then not tracked.
    delegateObject_ = dynamic_cast<QObject*>(delegate);
    delegateIsObject_ = delegateObject_ != nullptr;
}

void MFMailComposeViewController::setToRecipients(const QStringList& recipients) {
    recipients_ = recipients;
    // showFields does nothing until loadView has created the fields, so the setters may be called
    // before the view exists.
    showFields();
}

void MFMailComposeViewController::setSubject(const QString& subject) {
    subject_ = subject;
    showFields();
}

void MFMailComposeViewController::setMessageBody(const QString& body, bool isHTML) {
    body_ = body;
    isHTML_ = isHTML;
    showFields();
}

void MFMailComposeViewController::send() {
    // The mailto body carries plain text, so an HTML body is reduced to its text first.
    const QString plainBody = isHTML_ ? QTextDocumentFragment::fromHtml(body_).toPlainText() : body_;
    if (MailClient::compose(recipients_, subject_, plainBody)) {
        finishWithResult(MFMailComposeResult::sent);
    } else {
        finishWithResult(MFMailComposeResult::failed, QStringLiteral("No mail client could be opened."));
    }
}

void MFMailComposeViewController::cancel() {
    finishWithResult(MFMailComposeResult::cancelled);
}

void MFMailComposeViewController::finishWithResult(MFMailComposeResult result, const QString& error) {
    // Only the first result is reported; for example, a cancel after a send is ignored.
    if (finished_) return;
    finished_ = true;
    if (MFMailComposeViewControllerDelegate* delegate = mailComposeDelegate()) {
        delegate->mailComposeControllerDidFinish(this, result, error);
    } else if (presentingViewController()) {
        // Without a delegate the composer dismisses itself, but only when it was presented.
        dismissViewControllerAnimated(true);
    }
}

void MFMailComposeViewController::loadView() {
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("mailComposer"));
    sheet->setAttribute(Qt::WA_StyledBackground);
    sheet->setStyleSheet(QString::fromLatin1(kSheetStyle));
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(8, 6, 8, 6);
    auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), sheet);
    cancelButton->setObjectName(QStringLiteral("mailCancel"));
    auto* titleLabel = new QLabel(title(), sheet);
    titleLabel->setObjectName(QStringLiteral("mailTitle"));
    titleLabel->setAlignment(Qt::AlignCenter);
    sendButton_ = new QPushButton(QStringLiteral("Send"), sheet);
    sendButton_->setObjectName(QStringLiteral("mailSend"));
    for (QPushButton* button : {cancelButton, sendButton_.data()}) {
        button->setAccessibleName(button->text());
        button->setFocusPolicy(Qt::TabFocus);  // a click leaves the focus in the text
    }
    bar->addWidget(cancelButton);
    bar->addWidget(titleLabel, 1);
    bar->addWidget(sendButton_);
    layout->addLayout(bar);
    layout->addWidget(separator(sheet));
    connect(cancelButton, &QPushButton::clicked, this, &MFMailComposeViewController::cancel);
    connect(sendButton_, &QPushButton::clicked, this, &MFMailComposeViewController::send);

    toField_ = addFieldRow(layout, sheet, QStringLiteral("To:"), QStringLiteral("mailTo"));
    subjectField_ = addFieldRow(layout, sheet, QStringLiteral("Subject:"), QStringLiteral("mailSubject"));
    bodyField_ = new QTextEdit(sheet);
    bodyField_->setObjectName(QStringLiteral("mailBody"));
    bodyField_->setAccessibleName(QStringLiteral("Message"));
    bodyField_->document()->setDocumentMargin(14);
    layout->addWidget(bodyField_, 1);
    setView(sheet);
    // Fills the new fields with anything set before the view loaded.
    showFields();

    // What the user types is what is sent.
    connect(toField_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited fires only for user typing, not for setText in showFields, so filling the
        // field does not re-split the recipients.
        recipients_ = splitRecipients(text);
        sendButton_->setEnabled(!recipients_.isEmpty());
    });
    connect(subjectField_, &QLineEdit::textEdited, this, [this](const QString& text) { subject_ = text; });
    connect(bodyField_, &QTextEdit::textChanged, this, [this] {
        // textChanged also fires for setHtml and setPlainText in showFields. The focus check
        // limits updates to the user's own edits, so filling the field does not rewrite body_.
        if (bodyField_->hasFocus()) body_ = isHTML_ ? bodyField_->toHtml() : bodyField_->toPlainText();
    });
}

void MFMailComposeViewController::showFields() {
    if (!toField_) return;
    toField_->setText(recipients_.join(QStringLiteral(", ")));
    subjectField_->setText(subject_);
    if (isHTML_) {
        bodyField_->setHtml(body_);
    } else {
        bodyField_->setPlainText(body_);
    }
    // Send is enabled only with at least one recipient.
    sendButton_->setEnabled(!recipients_.isEmpty());
}

bool MFMailComposeViewController::accessibilityPerformEscape() {
    cancel();
    return true;
}

QWidget* MFMailComposeViewController::preferredFocusedView() {
    // The cast gives both branches the same type, QWidget*.
    return recipients_.isEmpty() ? static_cast<QWidget*>(toField_.data()) : bodyField_.data();
}
