/*
 * Wraps the default manager's attribute lookup and turns a thrown FileError into an empty result
 * after printing the error's description.
 */
#include "documents/URLFileAttributes.h"

#include "platform/foundation/Console.h"
#include "platform/foundation/URL.h"

std::optional<FileAttributes> getFileAttributesOfURL(const QUrl& url) {
    try {
        return FileManager::defaultManager().attributesOfItemAtPath(urlPath(url));
    } catch (const FileError& error) {
        Console::print(error.localizedDescription() + QStringLiteral(" getFileAttributesOfURL"));
        return std::nullopt;
    }
}
