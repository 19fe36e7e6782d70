#pragma once

#include <QString>

// The application-services bootstrap: crash reporting and a local usage log, switched on or
// off by a configuration resource in the bundle. Everything stays on this machine, in the
// app's data folder (QStandardPaths::AppDataLocation).
//
// Configuration (INI):
//   [CrashReporting] enabled=true|false
//   [Usage]          enabled=true|false
// A missing file or key counts as enabled.
class ApplicationServices {
public:
    // Reads ":/services.conf", installs or removes the crash handler and logs "app_launch".
    // Called once, first thing at launch.
    static void configure();
    // The same from another configuration file (tests, tools).
    static void configure(const QString& configurationPath);

    // Appends "<ISO-8601 time>\t<name>" to the usage log. Does nothing before configure() or
    // with usage logging off. Line breaks and other control characters in name become blanks.
    static void logEvent(const QString& name);

    static bool isCrashReportingEnabled();
    static bool isUsageLoggingEnabled();

    static QString crashReportsFolder();
    static QString usageLogPath();
};
