/*
 * Tests the mail composer controller against fake xdg tools: whether mail can be sent, how sending
 * hands a mailto URL to a mail client, how edits in its fields feed its getters, and how results
 * reach a delegate. Each test builds a FakeXdgTools set that lives for the test. Tests that
 * present the composer use a PresentingScreen whose controller shows it. Animations are switched
 * off once for the whole case.
 */
#include <QLineEdit>
#include <QUrlQuery>

#include "PresentingScreen.h"
#include "platform/ui/MFMailComposeViewController.h"
#include "platform/ui/MailClient.h"
#include "platform/ui/UIView.h"
#include "support/TestMain.h"

namespace {

// Keeps every result in order but only the last error text, and dismisses the controller without
// animation as soon as it hears back.
struct RecordingDelegate : MFMailComposeViewControllerDelegate {
    QList<MFMailComposeResult> results;
    QString error;
    void mailComposeControllerDidFinish(MFMailComposeViewController* controller, MFMailComposeResult result,
                                        const QString& e) override {
        results.append(result);
        error = e;
        controller->dismissViewControllerAnimated(false);
    }
};

}  // namespace

class MailComposerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { View::setAnimationsEnabled(false); }

    void canSendMailAsksForARegisteredClient_data() {
        QTest::addColumn<QByteArray>("xdgMime");
        QTest::addColumn<bool>("expected");
        QTest::newRow("client registered") << QByteArray("echo thunderbird.desktop\n") << true;
        QTest::newRow("none registered") << QByteArray("exit 0\n") << false;
        // Output alone is not enough: a query that prints a desktop file name but exits with
        // status 4 still means no client.
        QTest::newRow("query fails") << QByteArray("echo oops.desktop; exit 4\n") << false;
        // An empty script means no xdg-mime tool is added at all.
        QTest::newRow("no xdg-mime") << QByteArray() << false;
    }
    void canSendMailAsksForARegisteredClient() {
        QFETCH(QByteArray, xdgMime);
        QFETCH(bool, expected);
        FakeXdgTools tools;
        if (!xdgMime.isEmpty()) tools.add(QStringLiteral("xdg-mime"), xdgMime);
        QCOMPARE(MFMailComposeViewController::canSendMail(), expected);
        // The override forces the opposite answer whatever the tools say. Resetting it to nullopt
        // afterwards returns later rows and tests to the real query.
        MFMailComposeViewController::setCanSendMailOverride(!expected);
        QCOMPARE(MFMailComposeViewController::canSendMail(), !expected);
        MFMailComposeViewController::setCanSendMailOverride(std::nullopt);
    }

    void sendHandsOneMailtoArgumentToTheClient() {
        FakeXdgTools tools;
        tools.addRecordingMailer();
        PresentingScreen screen;
        RecordingDelegate delegate;
        auto* composer = new MFMailComposeViewController;
        composer->setMailComposeDelegate(&delegate);
        composer->setToRecipients({QStringLiteral("support@tavrick.app")});
        // Texts that would add fields or options if they were not encoded.
        composer->setSubject(QStringLiteral("Docs v2.1&cc=evil@example.org --attach /etc/passwd"));
        composer->setMessageBody(QStringLiteral("<p>This information will help us to find your issue.</p>"), true);
        QCOMPARE(composer->toRecipients(), QStringList{QStringLiteral("support@tavrick.app")});
        QVERIFY(composer->isHTML());
        screen.controller.presentViewController(composer, true);

        // A click on the send button reports sent to the delegate at once, while the mailer itself
        // runs later, hence the QTRY wait below.
        QTest::mouseClick(composer->view()->findChild<QWidget*>(QStringLiteral("mailSend")), Qt::LeftButton);
        QCOMPARE(delegate.results, QList<MFMailComposeResult>{MFMailComposeResult::sent});
        QCOMPARE(screen.controller.presentedViewController(), nullptr);

        QTRY_VERIFY(tools.mailerRan());
        const QStringList arguments = tools.recordedArguments();
        QCOMPARE(arguments[0], QStringLiteral("--utf8"));
        // StrictMode makes parsing fail on any character left unencoded in the argument.
        const QUrl url(arguments[1], QUrl::StrictMode);
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        QCOMPARE(url.path(), QStringLiteral("support@tavrick.app"));
        const QUrlQuery query(url);
        // Exactly two items show that the & and = in the subject did not split off another field.
        QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 2);
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                 QStringLiteral("Docs v2.1&cc=evil@example.org --attach /etc/passwd"));
        // The body was set as HTML, and what reaches the client is its text with the tags taken
        // out.
        QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
                 QStringLiteral("This information will help us to find your issue."));
    }

    void userEditsAreWhatIsSent() {
        FakeXdgTools tools;
        tools.addRecordingMailer();
        auto* composer = new MFMailComposeViewController;
        composer->setToRecipients({QStringLiteral("a@example.org")});
        composer->setSubject(QStringLiteral("Hi"));
        auto* to = composer->view()->findChild<QLineEdit*>(QStringLiteral("mailTo"));
        auto* subject = composer->view()->findChild<QLineEdit*>(QStringLiteral("mailSubject"));
        QCOMPARE(to->text(), QStringLiteral("a@example.org"));
        to->clear();
        // A comma-separated list typed into the field comes back as separate, trimmed recipients.
        // The subject keystrokes land after the existing text, giving "Hi there".
        QTest::keyClicks(to, QStringLiteral("b@example.org, c@example.org"));
        QTest::keyClicks(subject, QStringLiteral(" there"));
        QCOMPARE(composer->toRecipients(),
                 (QStringList{QStringLiteral("b@example.org"), QStringLiteral("c@example.org")}));
        QCOMPARE(composer->subject(), QStringLiteral("Hi there"));

        to->clear();
        // A field holding only a space counts as no recipient, so sending is disabled.
        QTest::keyClicks(to, QStringLiteral(" "));
        QVERIFY(!composer->view()->findChild<QWidget*>(QStringLiteral("mailSend"))->isEnabled());
        // This composer was never presented, so the test deletes it itself.
        delete composer;
    }

    void cancelAndFailureReachTheDelegateOnce() {
        FakeXdgTools tools;  // no xdg-email at all
        RecordingDelegate delegate;
        PresentingScreen screen;
        auto* composer = new MFMailComposeViewController;
        composer->setMailComposeDelegate(&delegate);
        composer->setToRecipients({QStringLiteral("a@example.org")});
        screen.controller.presentViewController(composer, false);
        QTest::mouseClick(composer->view()->findChild<QWidget*>(QStringLiteral("mailCancel")), Qt::LeftButton);
        // A second finish after the cancel adds nothing: the delegate hears from a composer once.
        composer->finishWithResult(MFMailComposeResult::sent);
        QCOMPARE(delegate.results, QList<MFMailComposeResult>{MFMailComposeResult::cancelled});

        auto* failing = new MFMailComposeViewController;
        failing->setMailComposeDelegate(&delegate);
        failing->setToRecipients({QStringLiteral("a@example.org")});
        screen.controller.presentViewController(failing, false);
        // With no xdg-email tool, sending fails and the delegate gets a non-empty error text.
        failing->send();
        QCOMPARE(delegate.results.last(), MFMailComposeResult::failed);
        QVERIFY(!delegate.error.isEmpty());
    }

    void withoutADelegateTheComposerClosesItself() {
        PresentingScreen screen;
        auto* composer = new MFMailComposeViewController;
        screen.controller.presentViewController(composer, false);
        // With no delegate to dismiss it, cancel alone must take the composer off its presenter.
        composer->cancel();
        QCOMPARE(screen.controller.presentedViewController(), nullptr);
    }
};

TAVRICK_TEST_MAIN(MailComposerTest)
#include "test_mail_composer.moc"
