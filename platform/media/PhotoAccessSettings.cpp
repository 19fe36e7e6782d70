/*
 * Returns where the app's user-scope INI settings file lives, as a file URL, asking QSettings for
 * the path.
 */
#include "platform/media/PhotoAccessSettings.h"

#include <QSettings>
#include <QUrl>

QString UIApplicationOpenSettingsURLString() {
    // The same file UserDefaults::standard() keeps.
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tavrick"),
                             QStringLiteral("Tavrick"));
    return QUrl::fromLocalFile(settings.fileName()).toString();
}
