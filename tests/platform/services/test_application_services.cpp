/*
 * Tests that a services configuration file switches crash reporting and usage logging on or off,
 * that usage events are appended to a log as timestamp, tab, event lines, and that a fatal signal
 * leaves exactly one crash report while still killing the process. Each test writes its
 * configuration into a temporary directory and hands that path to ApplicationServices::configure.
 * init deletes the usage log and the crash reports folder before every test, so counts start from
 * zero. The crash tests fork and crash the child, so the parent survives to read the report and
 * the child's exit status.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>

#include "platform/services/ApplicationServices.h"
#include "platform/services/CrashHandler.h"
#include "support/TestMain.h"

namespace {

// Returns the path of services.conf inside dir; the file lasts only as long as dir, so callers
// keep the QTemporaryDir alive until configure has read it.
QString writeConfiguration(const QTemporaryDir& dir, const QByteArray& text) {
    const QString path = dir.filePath(QStringLiteral("services.conf"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

QStringList usageLogLines() {
    QFile log(ApplicationServices::usageLogPath());
    // A log that does not exist yields an empty list, which the tests count as zero events.
    if (!log.open(QIODevice::ReadOnly)) return {};
    // SkipEmptyParts drops the empty piece after the final newline, so "a\nb\n" gives two lines,
    // not three.
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList crashReports() {
    // Only files named crash-*.txt are counted; anything else in the folder is ignored.
    return QDir(ApplicationServices::crashReportsFolder()).entryList({QStringLiteral("crash-*.txt")}, QDir::Files);
}

}  // namespace

class ApplicationServicesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test function so that log lines and reports from an earlier test are not
    // counted again.
    void init() {
        QFile::remove(ApplicationServices::usageLogPath());
        QDir(ApplicationServices::crashReportsFolder()).removeRecursively();
    }

    void configurationSwitchesServices_data() {
        QTest::addColumn<QByteArray>("configuration");
        QTest::addColumn<bool>("crashReporting");
        QTest::addColumn<bool>("usageLogging");
        QTest::newRow("both on") << QByteArray("[CrashReporting]\nenabled=true\n[Usage]\nenabled=true\n") << true
                                 << true;
        QTest::newRow("both off") << QByteArray("[CrashReporting]\nenabled=false\n[Usage]\nenabled=false\n") << false
                                  << false;
        // With no [Usage] section, usage logging keeps its default, which the empty-file row shows
        // to be on.
        QTest::newRow("usage only") << QByteArray("[CrashReporting]\nenabled=false\n") << false << true;
        QTest::newRow("empty file means defaults") << QByteArray() << true << true;
    }
    void configurationSwitchesServices() {
        QFETCH(QByteArray, configuration);
        QFETCH(bool, crashReporting);
        QFETCH(bool, usageLogging);
        QTemporaryDir dir;
        ApplicationServices::configure(writeConfiguration(dir, configuration));
        QCOMPARE(ApplicationServices::isCrashReportingEnabled(), crashReporting);
        QCOMPARE(CrashHandler::isInstalled(), crashReporting);
        QCOMPARE(ApplicationServices::isUsageLoggingEnabled(), usageLogging);
        // The count is 1 or 0 because configure logs exactly one launch event when usage logging
        // is on.
        QCOMPARE(usageLogLines().size(), usageLogging ? 1 : 0);  // the launch event
    }

    void missingConfigurationFallsBackToDefaults() {
        // A resource path that does not exist must leave both services at their default of on.
        ApplicationServices::configure(QStringLiteral(":/no/such/services.conf"));
        QVERIFY(ApplicationServices::isCrashReportingEnabled());
        QVERIFY(ApplicationServices::isUsageLoggingEnabled());
    }

    void usageEventsAreAppendedWithATimestamp() {
        QTemporaryDir dir;
        ApplicationServices::configure(writeConfiguration(dir, "[Usage]\nenabled=true\n"));
        ApplicationServices::logEvent(QStringLiteral("merge"));
        // The embedded newline must come out as a space, so one event cannot add a second line to
        // the log.
        ApplicationServices::logEvent(QStringLiteral("forged\nline"));
        const QStringList lines = usageLogLines();
        // Three lines: app_launch written by configure, then the two logged events in call order.
        QCOMPARE(lines.size(), 3);
        const QStringList expected{QStringLiteral("app_launch"), QStringLiteral("merge"),
                                   QStringLiteral("forged line")};
        for (int i = 0; i < lines.size(); ++i) {
            // Each line must split into exactly a timestamp and an event name at a single tab.
            const QStringList fields = lines[i].split(QLatin1Char('\t'));
            QCOMPARE(fields.size(), 2);
            QVERIFY2(QDateTime::fromString(fields[0], Qt::ISODateWithMs).isValid(), qPrintable(fields[0]));
            QCOMPARE(fields[1], expected[i]);
        }
    }

    void fatalSignalWritesAReportAndStillKillsTheProcess_data() {
        QTest::addColumn<int>("how");
        QTest::addColumn<int>("expectedSignal");
        QTest::addColumn<QString>("expectedName");
        QTest::newRow("null pointer write") << 0 << SIGSEGV << QStringLiteral("SIGSEGV");
        QTest::newRow("abort") << 1 << SIGABRT << QStringLiteral("SIGABRT");
        QTest::newRow("floating point signal") << 2 << SIGFPE << QStringLiteral("SIGFPE");
    }
    void fatalSignalWritesAReportAndStillKillsTheProcess() {
        QFETCH(int, how);
        QFETCH(int, expectedSignal);
        QFETCH(QString, expectedName);
        QTemporaryDir dir;
        ApplicationServices::configure(writeConfiguration(dir, "[CrashReporting]\nenabled=true\n"));

        // configure ran before the fork, so the child inherits the crash handler that was set up
        // in the parent.
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // A core size limit of zero stops the crash from leaving a core file behind.
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            if (how == 0) {
                volatile int* nowhere = nullptr;
                *nowhere = 1;
            } else if (how == 1) {
                abort();
            } else {
                raise(SIGFPE);
            }
            // Reached only if the signal did not kill the child; the parent's WIFSIGNALED check
            // then fails.
            _exit(0);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        // The handler must let the original signal kill the process instead of exiting normally.
        QCOMPARE(WTERMSIG(status), expectedSignal);

        const QStringList reports = crashReports();
        QCOMPARE(reports.size(), 1);
        // The report's name ends with the crashed child's pid, for example crash-…-1234.txt for
        // pid 1234.
        QVERIFY(reports.first().endsWith(QStringLiteral("-%1.txt").arg(child)));
        QFile report(QDir(ApplicationServices::crashReportsFolder()).filePath(reports.first()));
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(report.readAll());
        QVERIFY2(text.contains(QStringLiteral("signal: %1 (%2)").arg(expectedSignal).arg(expectedName)),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("pid: %1").arg(child)));
        // Keeps the text after the first "backtrace:\n" marker; at least two newlines means at
        // least two frame lines.
        const QString trace = text.section(QStringLiteral("backtrace:\n"), 1);
        QVERIFY2(trace.count(QLatin1Char('\n')) >= 2, qPrintable(text));
    }

    void disabledCrashReportingWritesNothing() {
        QTemporaryDir dir;
        ApplicationServices::configure(writeConfiguration(dir, "[CrashReporting]\nenabled=false\n"));
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            abort();
        }
        int status = 0;
        waitpid(child, &status, 0);
        QVERIFY(WIFSIGNALED(status));
        // The child was still killed by abort, but with reporting off no report file appears.
        QVERIFY(crashReports().isEmpty());
    }
};

TAVRICK_TEST_MAIN(ApplicationServicesTest)
#include "test_application_services.moc"
