#pragma once

#include <QString>
#include <QTranslator>
#include <QVariant>
#include <QVariantMap>
#include <memory>

// The application's bundle: info values read from the ":/Info.json" resource and the
// localisation table keyed by the English text.
//
// An info value can be overridden from the environment with TAVRICK_INFO_<key>, e.g.
// TAVRICK_INFO_SupportEmail=help@example.org.
class Bundle {
public:
    static Bundle& main();

    QVariantMap infoDictionary() const;
    QVariant objectForInfoDictionaryKey(const QString& key) const;

    // Replaces (or, with an invalid value, removes) one info value for the rest of the process.
    void setInfoValue(const QString& key, const QVariant& value);

    // The text of key in the default table, or key itself when the table has no entry.
    QString localizedString(const QString& key) const;
    // Loads the default table from a compiled table file; false when it cannot be read.
    bool loadLocalizationTable(const QString& qmPath);

    // Bundle name as text, else empty.
    static QString appName();
    // "CFBundleShortVersionString" as text, else empty.
    static QString appVersion();

private:
    Bundle();
    QVariantMap info_;
    std::unique_ptr<QTranslator> table_;
};

QString NSLocalizedString(const QString& key);
