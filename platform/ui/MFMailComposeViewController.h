#pragma once

#include <QPointer>
#include <QStringList>
#include <optional>

#include "platform/ui/UIViewController.h"

class MFMailComposeViewController;
class QLineEdit;
class QPushButton;
class QTextEdit;

enum class MFMailComposeResult { cancelled, saved, sent, failed };

class MFMailComposeViewControllerDelegate {
public:
    virtual ~MFMailComposeViewControllerDelegate() = default;
    // The composer is done; the delegate dismisses it. error is empty unless result is failed.
    virtual void mailComposeControllerDidFinish(MFMailComposeViewController* controller, MFMailComposeResult result,
                                                const QString& error) = 0;
};

// The mail compose sheet: recipients, subject and body, editable by the user. Send hands the
// message to the user's mail client (MailClient::compose; an HTML body goes as its plain
// text) and reports sent, or failed when no client took it; Cancel reports cancelled.
// Without a delegate the composer dismisses itself.
//
// Tests: read toRecipients()/subject()/messageBody()/isHTML(); press send() or cancel(), or
// finish with any result through finishWithResult().
class MFMailComposeViewController : public UIViewController {
    Q_OBJECT

public:
    explicit MFMailComposeViewController(QObject* parent = nullptr);

    // Whether a mail client is set up on this machine (MailClient::isRegistered()), unless
    // tests override the answer.
    static bool canSendMail();
    static void setCanSendMailOverride(std::optional<bool> answer);

    MFMailComposeViewControllerDelegate* mailComposeDelegate() const;
    void setMailComposeDelegate(MFMailComposeViewControllerDelegate* delegate);

    QStringList toRecipients() const { return recipients_; }
    void setToRecipients(const QStringList& recipients);
    QString subject() const { return subject_; }
    void setSubject(const QString& subject);
    QString messageBody() const { return body_; }
    bool isHTML() const { return isHTML_; }
    void setMessageBody(const QString& body, bool isHTML);

    // The sheet's buttons.
    void send();
    void cancel();
    // Escape, Alt+Left and the mouse's back button act as Cancel.
    bool accessibilityPerformEscape() override;
    // The typing starts in "To:" when it is empty, else in the message.
    QWidget* preferredFocusedView() override;
    // Reports result to the delegate (or dismisses the composer without one); once only.
    void finishWithResult(MFMailComposeResult result, const QString& error = {});

protected:
    void loadView() override;

private:
    void showFields();

    QStringList recipients_;
    QString subject_;
    QString body_;
    bool isHTML_ = false;
    MFMailComposeViewControllerDelegate* delegate_ = nullptr;
    // When the delegate is a QObject, its deletion is noticed: it is then no longer called.
    QPointer<QObject> delegateObject_;
    bool delegateIsObject_ = false;
    bool finished_ = false;
    QPointer<QLineEdit> toField_;
    QPointer<QLineEdit> subjectField_;
    QPointer<QTextEdit> bodyField_;
    QPointer<QPushButton> sendButton_;
};
