/*
 * Holds one process-wide bundle, built on first use of main(). Info values come from the JSON
 * resource, then environment variables with the prefix override or add keys as strings. The
 * localisation table is chosen from the default locale's language and falls back to English.
 */
#include "platform/foundation/Bundle.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcessEnvironment>

namespace {
const char* const kTableContext = "Localizable";
const QString kInfoResource = QStringLiteral(":/Info.json");
const QString kEnvPrefix = QStringLiteral("TAVRICK_INFO_");
}  // namespace

Bundle& Bundle::main() {
    static Bundle bundle;
    return bundle;
}

Bundle::Bundle() {
    QFile file(kInfoResource);
    if (file.open(QIODevice::ReadOnly)) {
        // A missing resource or JSON that is not an object leaves the info empty.
        info_ = QJsonDocument::fromJson(file.readAll()).object().toVariantMap();
    }
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& name : env.keys()) {
        // The prefix is cut off, so TAVRICK_INFO_Foo sets key "Foo", replacing any value from the
        // resource.
        if (name.startsWith(kEnvPrefix)) info_.insert(name.mid(kEnvPrefix.size()), env.value(name));
    }
    // Keeps only the language part of the locale name, so "de_DE" gives "de".
    const QString language = QLocale().name().section(QLatin1Char('_'), 0, 0);
    // If neither table loads, table_ stays null and every lookup returns its key.
    if (!loadLocalizationTable(QStringLiteral(":/localization/Localizable_%1.qm").arg(language))) {
        loadLocalizationTable(QStringLiteral(":/localization/Localizable_en.qm"));
    }
}

QVariantMap Bundle::infoDictionary() const {
    return info_;
}

QVariant Bundle::objectForInfoDictionaryKey(const QString& key) const {
    return info_.value(key);
}

void Bundle::setInfoValue(const QString& key, const QVariant& value) {
    if (value.isValid()) {
        info_.insert(key, value);
    } else {
        info_.remove(key);
    }
}

QString Bundle::localizedString(const QString& key) const {
    if (table_) {
        const QString text = table_->translate(kTableContext, key.toUtf8().constData());
        // An empty translation counts as missing, so the key is returned.
        if (!text.isEmpty()) return text;
    }
    return key;
}

bool Bundle::loadLocalizationTable(const QString& qmPath) {
    auto table = std::make_unique<QTranslator>();
    // A failed load keeps the table loaded before.
    if (!table->load(qmPath)) return false;
    table_ = std::move(table);
    return true;
}

namespace {
QString textInfoValue(const QString& key) {
    const QVariant value = Bundle::main().objectForInfoDictionaryKey(key);
    // A value that is not text, such as a JSON number, gives an empty string.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}
}  // namespace

QString Bundle::appName() {
    return textInfoValue(QStringLiteral("CFBundleName"));
}

QString Bundle::appVersion() {
    return textInfoValue(QStringLiteral("CFBundleShortVersionString"));
}

QString NSLocalizedString(const QString& key) {
    return Bundle::main().localizedString(key);
}
