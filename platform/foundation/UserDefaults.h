#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>

// Small persisted key-value settings of the app (INI file in the user's config folder).
class UserDefaults {
public:
    static UserDefaults& standard();

    bool boolForKey(const QString& key) const;  // false when absent
    QVariant objectForKey(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);
    void removeObjectForKey(const QString& key);
    void synchronize();

private:
    UserDefaults();
    std::unique_ptr<QSettings> settings_;
};
