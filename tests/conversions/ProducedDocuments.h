#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>

#include "documents/LocalFileManager.h"
#include "platform/foundation/URL.h"

// The app folder as the tools write into it.
namespace ProducedDocuments {

// The app folder (the store makes it when asked for it).
inline QString appFolder() {
    return QDir::cleanPath(urlPath(LocalFileManager().rootFolderURL()));
}

// The PDFs in the app folder, by name.
inline QStringList documents() {
    return QDir(appFolder()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

// Removes the app folder, whatever stands there.
inline void clear() {
    const QString folder = appFolder();
    QDir(folder).removeRecursively();
    QFile::remove(folder);
}

// Puts a plain file where the app folder belongs, so no document can be written there.
inline bool blockAppFolder() {
    const QString folder = appFolder();
    QDir(folder).removeRecursively();
    QFile blocker(folder);
    return blocker.open(QIODevice::WriteOnly);
}

}  // namespace ProducedDocuments
