// Quitting is clean and bounded: the app ends on SIGTERM and SIGINT as when its window closes,
// also when a helper no longer answers, and leaves no helper behind; a helper whose app is gone
// ends by itself.

#include <signal.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "platform/pdf/PDFFixtures.h"
#include "support/ChildProcesses.h"
#include "support/TestMain.h"

namespace {

const QByteArray helperName = "tavrick-pdf-probe";

// The app's documents folder in the private environment the tests run in.
QString appFolder() {
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Tavrick/Tavrick/Documents/Tavrick");
}

}  // namespace

class QuittingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void signalQuitsTheAppPastStoppedHelpers_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
    }

    // The list starts helpers; stopped while idle, they answer nothing, yet the app ends.
    void signalQuitsTheAppPastStoppedHelpers() {
        QFETCH(int, signal);
        QDir(appFolder()).removeRecursively();
        QVERIFY(QDir().mkpath(appFolder()));
        for (int i = 0; i < 3; ++i) {
            QFile file(appFolder() + QStringLiteral("/document-%1.pdf").arg(i));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(PDFFixtures::textPDF({QStringLiteral("Page of document %1").arg(i)}));
        }
        QProcess app;
        app.setProcessChannelMode(QProcess::SeparateChannels);
        app.start(QStringLiteral(TAVRICK_APP_PATH), {});
        QVERIFY(app.waitForStarted());
        const pid_t appPid = pid_t(app.processId());
        // Listed: every document has its line in the notes, and its helper is idle again.
        const QString notes = appFolder() + QStringLiteral("/.TavrickThumbs/.facts");
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                QFile file(notes);
                return file.open(QIODevice::ReadOnly) && file.readAll().count('\n') >= 3;
            }(),
            60000);
        const QList<pid_t> helpers = ChildProcesses::of(appPid, helperName);
        QVERIFY(!helpers.isEmpty());
        for (pid_t helper : helpers) QCOMPARE(::kill(helper, SIGSTOP), 0);

        QCOMPARE(::kill(appPid, signal), 0);
        QVERIFY2(app.waitForFinished(30000), "the app did not quit");
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        for (pid_t helper : helpers) QVERIFY2(ChildProcesses::ended(helper), "a helper outlived the app");
        const QByteArray errors = app.readAllStandardError();
        QVERIFY2(!errors.contains("QMutex"), errors.constData());
    }

    // Killed, the app cannot end its helpers; each notices that its app is gone and ends.
    void helperEndsWhenItsAppIsGone() {
        QProcess parent;
        // The helper's input stays open (this test holds the pipe; a shell would give a job started
        // with & no input): only the missing parent ends it.
        parent.start(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QStringLiteral("exec 3<&0; \"$0\" --memory-bytes 100000000 <&3 & echo $!; wait"),
             QStringLiteral(TAVRICK_PDF_PROBE_PATH)});
        QVERIFY(parent.waitForStarted());
        QVERIFY(parent.waitForReadyRead(10000));
        const pid_t helper = pid_t(parent.readLine().trimmed().toInt());
        QVERIFY(helper > 0);
        QTRY_VERIFY(ChildProcesses::of(pid_t(parent.processId()), helperName).contains(helper));
        parent.kill();
        QVERIFY(parent.waitForFinished());
        QTRY_VERIFY_WITH_TIMEOUT(ChildProcesses::ended(helper), 10000);
    }
};

TAVRICK_TEST_MAIN(QuittingTest)
#include "test_quitting.moc"
