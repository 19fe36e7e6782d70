#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QUrlQuery>

#include "platform/ui/MFMailComposeViewController.h"
#include "platform/ui/MailClient.h"
#include "platform/ui/UIView.h"
#include "support/TestMain.h"

namespace {

// Stand-ins for the xdg tools, first (and only) on PATH.
class FakeTools {
public:
    FakeTools() {
        previousPath_ = qgetenv("PATH");
        qputenv("PATH", dir_.path().toUtf8());
    }
    ~FakeTools() { qputenv("PATH", previousPath_); }

    void add(const QString& name, const QByteArray& script) {
        QFile file(dir_.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\n" + script);
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // An xdg-email that records its arguments, one per line.
    void addRecordingMailer() { add(QStringLiteral("xdg-email"), "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + record().toUtf8() + "\"\n"); }
    QString record() const { return dir_.filePath(QStringLiteral("xdg-email.args")); }
    QStringList recordedArguments() const {
        QFile file(record());
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir dir_;
    QByteArray previousPath_;
};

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

struct Screen {
    UIViewController controller;
    Screen() {
        controller.view()->resize(390, 844);
        controller.view()->show();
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
        QTest::newRow("query fails") << QByteArray("echo oops.desktop; exit 4\n") << false;
        QTest::newRow("no xdg-mime") << QByteArray() << false;
    }
    void canSendMailAsksForARegisteredClient() {
        QFETCH(QByteArray, xdgMime);
        QFETCH(bool, expected);
        FakeTools tools;
        if (!xdgMime.isEmpty()) tools.add(QStringLiteral("xdg-mime"), xdgMime);
        QCOMPARE(MFMailComposeViewController::canSendMail(), expected);
        MFMailComposeViewController::setCanSendMailOverride(!expected);
        QCOMPARE(MFMailComposeViewController::canSendMail(), !expected);
        MFMailComposeViewController::setCanSendMailOverride(std::nullopt);
    }

    void sendHandsOneMailtoArgumentToTheClient() {
        FakeTools tools;
        tools.addRecordingMailer();
        Screen screen;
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

        QTest::mouseClick(composer->view()->findChild<QWidget*>(QStringLiteral("mailSend")), Qt::LeftButton);
        QCOMPARE(delegate.results, QList<MFMailComposeResult>{MFMailComposeResult::sent});
        QCOMPARE(screen.controller.presentedViewController(), nullptr);

        QTRY_COMPARE(tools.recordedArguments().size(), 2);
        const QStringList arguments = tools.recordedArguments();
        QCOMPARE(arguments[0], QStringLiteral("--utf8"));
        const QUrl url(arguments[1], QUrl::StrictMode);
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        QCOMPARE(url.path(), QStringLiteral("support@tavrick.app"));
        const QUrlQuery query(url);
        QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 2);
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                 QStringLiteral("Docs v2.1&cc=evil@example.org --attach /etc/passwd"));
        QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
                 QStringLiteral("This information will help us to find your issue."));
    }

    void userEditsAreWhatIsSent() {
        FakeTools tools;
        tools.addRecordingMailer();
        auto* composer = new MFMailComposeViewController;
        composer->setToRecipients({QStringLiteral("a@example.org")});
        composer->setSubject(QStringLiteral("Hi"));
        auto* to = composer->view()->findChild<QLineEdit*>(QStringLiteral("mailTo"));
        auto* subject = composer->view()->findChild<QLineEdit*>(QStringLiteral("mailSubject"));
        QCOMPARE(to->text(), QStringLiteral("a@example.org"));
        to->clear();
        QTest::keyClicks(to, QStringLiteral("b@example.org, c@example.org"));
        QTest::keyClicks(subject, QStringLiteral(" there"));
        QCOMPARE(composer->toRecipients(), (QStringList{QStringLiteral("b@example.org"), QStringLiteral("c@example.org")}));
        QCOMPARE(composer->subject(), QStringLiteral("Hi there"));

        to->clear();
        QTest::keyClicks(to, QStringLiteral(" "));
        QVERIFY(!composer->view()->findChild<QWidget*>(QStringLiteral("mailSend"))->isEnabled());
        delete composer;
    }

    void cancelAndFailureReachTheDelegateOnce() {
        FakeTools tools;  // no xdg-email at all
        RecordingDelegate delegate;
        Screen screen;
        auto* composer = new MFMailComposeViewController;
        composer->setMailComposeDelegate(&delegate);
        composer->setToRecipients({QStringLiteral("a@example.org")});
        screen.controller.presentViewController(composer, false);
        QTest::mouseClick(composer->view()->findChild<QWidget*>(QStringLiteral("mailCancel")), Qt::LeftButton);
        composer->finishWithResult(MFMailComposeResult::sent);
        QCOMPARE(delegate.results, QList<MFMailComposeResult>{MFMailComposeResult::cancelled});

        auto* failing = new MFMailComposeViewController;
        failing->setMailComposeDelegate(&delegate);
        failing->setToRecipients({QStringLiteral("a@example.org")});
        screen.controller.presentViewController(failing, false);
        failing->send();
        QCOMPARE(delegate.results.last(), MFMailComposeResult::failed);
        QVERIFY(!delegate.error.isEmpty());
    }

    void withoutADelegateTheComposerClosesItself() {
        Screen screen;
        auto* composer = new MFMailComposeViewController;
        screen.controller.presentViewController(composer, false);
        composer->cancel();
        QCOMPARE(screen.controller.presentedViewController(), nullptr);
    }
};

TAVRICK_TEST_MAIN(MailComposerTest)
#include "test_mail_composer.moc"
