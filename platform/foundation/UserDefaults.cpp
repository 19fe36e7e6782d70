/*
 * Holds one QSettings in INI format in the user's config scope, and forwards each call to it.
 */
#include "platform/foundation/UserDefaults.h"

UserDefaults& UserDefaults::standard() {
    static UserDefaults defaults;
    return defaults;
}

UserDefaults::UserDefaults()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tavrick"),
                                            QStringLiteral("Tavrick"))) {}

bool UserDefaults::boolForKey(const QString& key) const {
    // A missing key gives false; a stored value such as the string "true" is converted by
    // QVariant.
    return settings_->value(key, false).toBool();
}

QVariant UserDefaults::objectForKey(const QString& key) const {
    return settings_->value(key);
}

void UserDefaults::setValue(const QString& key, const QVariant& value) {
    settings_->setValue(key, value);
}

void UserDefaults::removeObjectForKey(const QString& key) {
    settings_->remove(key);
}

void UserDefaults::synchronize() {
    // Writes pending changes and reloads any changes made to the file by other processes.
    settings_->sync();
}
