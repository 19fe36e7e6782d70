/*
 * Points HOME and the XDG data, config, cache and runtime variables at folders made under one
 * temporary directory. It also sets a pictures folder and an English UTF-8 LANG, so every test
 * runs with the same user folders and locale.
 */
#include "support/TestMain.h"

#include <QDir>
#include <QTemporaryDir>

namespace TestSupport {

void isolateUserFolders() {
    // Static, so repeated calls reuse one directory, which lasts until the program exits.
    static QTemporaryDir root(QDir::tempPath() + QStringLiteral("/tavrick-test-XXXXXX"));
    const QString base = root.path();
    const struct {
        const char* variable;
        const char* folder;
    } folders[] = {
        {"HOME", "home"},
        {"XDG_DATA_HOME", "home/.local/share"},
        {"XDG_CONFIG_HOME", "home/.config"},
        {"XDG_CACHE_HOME", "home/.cache"},
        {"XDG_RUNTIME_DIR", "runtime"},
    };
    for (const auto& f : folders) {
        const QString path = base + QLatin1Char('/') + QLatin1String(f.folder);
        QDir().mkpath(path);
        qputenv(f.variable, path.toUtf8());
    }
    // The runtime folder gets owner-only access, as XDG_RUNTIME_DIR requires.
    QFile::setPermissions(base + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The loop does not create this folder; only the variable is set.
    qputenv("XDG_PICTURES_DIR", (base + QStringLiteral("/home/Pictures")).toUtf8());
    qputenv("LANG", "en_US.UTF-8");
}

}  // namespace TestSupport
