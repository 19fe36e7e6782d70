/*
 * Finds free file names by numbering a name's stem. firstFreeName tests candidates with any given
 * check, and FreeNames answers that check from one listing of its folder held in memory, adding
 * each name it hands out so one batch never gets a name twice.
 */
#include "documents/FreeNames.h"

#include <QDir>

#include "platform/foundation/URL.h"

QString firstFreeName(const QString& fileName, const std::function<bool(const QString& name)>& taken) {
    const QString stem = deletingPathExtension(fileName);
    const QString extension = pathExtension(fileName);
    const QString dotExtension = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
    QString candidate = fileName;
    // Example: with "Scan.pdf" and "Scan (2).pdf" taken, the loop gives "Scan (3).pdf".
    for (int number = 2; taken(candidate); ++number) {
        candidate = QStringLiteral("%1 (%2)%3").arg(stem, QString::number(number), dotExtension);
    }
    return candidate;
}

FreeNames::FreeNames(const QUrl& folder) : folder_(folder) {
    // Hidden entries and dangling links take a name too.
    const QStringList entries =
        QDir(urlPath(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    taken_ = QSet<QString>(entries.begin(), entries.end());
}

QUrl FreeNames::take(const QString& fileName) {
    const QString name =
        firstFreeName(fileName, [this](const QString& candidate) { return taken_.contains(candidate); });
    taken_.insert(name);
    return appendingPathComponent(folder_, name);
}
