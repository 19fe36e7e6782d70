#pragma once

#include <QString>

// Fatal-signal handler (SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS). On a crash it writes a
// report "crash-<epoch seconds>-<pid>.txt" into the folder given to install(): the signal,
// the process id, the time, the app's name and version, and a backtrace. Then it restores the
// default action and raises the signal again, so the process still dies of it.
// The handler itself only uses async-signal-safe calls; everything it needs is prepared here.
namespace CrashHandler {

// Installs (or re-targets) the handler; false when the folder can't be created.
bool install(const QString& reportsFolder, const QString& appName, const QString& appVersion);
// Puts back the handlers that were there before install().
void uninstall();
bool isInstalled();

}  // namespace CrashHandler
