#include "documents/PickedFileCopy.h"

#include <QFileInfo>

#include "platform/foundation/Console.h"
#include "platform/foundation/URL.h"

QUrl copyPickedFileToDocuments(const QUrl& pickedURL, const FileManager& fileManager) {
    const QUrl destination = appendingPathComponent(fileManager.documentDirectoryURL(), lastPathComponent(pickedURL));
    // A pick from the Documents directory itself is already its own copy; removing the
    // destination would remove the pick.
    const QString pickedPath = QFileInfo(urlPath(pickedURL)).canonicalFilePath();
    if (!pickedPath.isEmpty() && pickedPath == QFileInfo(urlPath(destination)).canonicalFilePath()) return destination;
    if (fileManager.fileExistsAtPath(urlPath(destination))) {
        Console::print(QStringLiteral("Already exists! Do nothing"));
        try {
            fileManager.removeItemAtPath(urlPath(destination));
        } catch (const FileError& error) {
            Console::print(QStringLiteral("Error: ") + error.localizedDescription());
        }
    }
    try {
        fileManager.copyItemAtURL(pickedURL, destination);
    } catch (const FileError& error) {
        Console::print(QStringLiteral("Error: ") + error.localizedDescription());
        throw;
    }
    return destination;
}

bool removeFileIfExists(const QUrl& url) {
    auto& fileManager = FileManager::defaultManager();
    if (!fileManager.fileExistsAtPath(urlPath(url))) return true;
    try {
        fileManager.removeItemAtURL(url);
        return true;
    } catch (const FileError&) {
        return false;
    }
}
