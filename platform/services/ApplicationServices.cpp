/*
 * Keeps one process-wide Configuration that configure() fills from an INI file, where missing keys
 * count as on. configure() then installs or removes the crash handler to match and logs the
 * launch. logEvent() checks that configuration on every call and appends one timestamped,
 * tab-separated line to the usage log. Both the log and the crash-report folder live under the
 * app's writable data location.
 */
#include "platform/services/ApplicationServices.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Console.h"
#include "platform/services/CrashHandler.h"

namespace {

// configured stays false until configure() runs, so logEvent() stays silent before then even
// though both flags start out false.
struct Configuration {
    bool configured = false;
    bool crashReporting = false;
    bool usageLogging = false;
};

// A function-local static, so the configuration is built on first use rather than during static
// initialisation.
Configuration& current() {
    static Configuration configuration;
    return configuration;
}

QString dataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString withoutControlCharacters(QString text) {
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            c = QLatin1Char(' ');
        }
    }
    return text;
}

}  // namespace

void ApplicationServices::configure() {
    configure(QStringLiteral(":/services.conf"));
}

void ApplicationServices::configure(const QString& configurationPath) {
    // A missing file is only reported. QSettings then reads nothing, and both switches fall back
    // to true below.
    if (!QFile::exists(configurationPath)) {
        Console::print(
            QStringLiteral("Application services: no configuration at %1, using defaults").arg(configurationPath));
    }
    const QSettings settings(configurationPath, QSettings::IniFormat);
    Configuration& configuration = current();
    configuration.configured = true;
    configuration.crashReporting = settings.value(QStringLiteral("CrashReporting/enabled"), true).toBool();
    configuration.usageLogging = settings.value(QStringLiteral("Usage/enabled"), true).toBool();

    // If the handler can't be installed, crash reporting is switched off so that
    // isCrashReportingEnabled() reports what is actually active.
    if (configuration.crashReporting) {
        if (!CrashHandler::install(crashReportsFolder(), Bundle::appName(), Bundle::appVersion())) {
            Console::print(
                QStringLiteral("Application services: crash reports can't be written to %1").arg(crashReportsFolder()));
            configuration.crashReporting = false;
        }
    } else {
        // Turning reporting off puts the earlier signal handlers back. uninstall() does nothing
        // when none was installed.
        CrashHandler::uninstall();
    }
    // Logged after the flags are set, so the launch line is dropped only when usage logging is
    // off.
    logEvent(QStringLiteral("app_launch"));
}

void ApplicationServices::logEvent(const QString& name) {
    if (!current().configured || !current().usageLogging) return;
    const QString path = usageLogPath();
    // On a first launch the data folder may not exist yet; mkpath creates it along with any
    // missing parents.
    QDir().mkpath(QFileInfo(path).path());
    QFile log(path);
    // Append keeps earlier lines. If the file can't be opened, the failure goes to the console and
    // this event is lost.
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        Console::print(QStringLiteral("Application services: can't write the usage log: %1").arg(log.errorString()));
        return;
    }
    // Control characters are replaced so a name can't break the one-event-per-line format; for
    // example "a\nb" is written as "a b".
    const QString line = QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + QLatin1Char('\t') +
                         withoutControlCharacters(name) + QLatin1Char('\n');
    log.write(line.toUtf8());
}

bool ApplicationServices::isCrashReportingEnabled() {
    return current().crashReporting;
}

bool ApplicationServices::isUsageLoggingEnabled() {
    return current().usageLogging;
}

QString ApplicationServices::crashReportsFolder() {
    return dataFolder() + QStringLiteral("/CrashReports");
}

QString ApplicationServices::usageLogPath() {
    return dataFolder() + QStringLiteral("/usage.log");
}
