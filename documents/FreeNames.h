#pragma once

#include <QSet>
#include <QString>
#include <QUrl>
#include <functional>

// The first name, from fileName itself on, that taken() does not report: fileName, then the
// name with " (2)", " (3)", ... before its extension. The rule of
// LocalFileManager::freeDestination.
QString firstFreeName(const QString& fileName, const std::function<bool(const QString& name)>& taken);

// Free names for a batch of documents written into one folder: the folder's entries are read
// once, and each name handed out counts as taken from then on, so a long batch does not ask the
// disk for every part. Gives the same names as LocalFileManager::freeDestination as long as
// nothing else writes into the folder meanwhile. Used by one thread.
class FreeNames {
public:
    explicit FreeNames(const QUrl& folder);
    // Where a document named fileName can go: see firstFreeName.
    QUrl take(const QString& fileName);

private:
    QUrl folder_;
    QSet<QString> taken_;
};
