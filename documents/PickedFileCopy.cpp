/*
 * Brings a picked file into a folder as a copy stamped with where it came from. placeForPickedFile
 * walks numbered names until one is free or already holds a copy of the same origin.
 * copyPickedFile moves or copies the file there and stamps it. copyPickedFileToDocuments joins the
 * two for the Documents directory, swapping an own earlier copy through a hidden temporary file.
 */
#include "documents/PickedFileCopy.h"

#include <QFileInfo>
#include <QUuid>

#include "platform/foundation/Console.h"
#include "platform/foundation/FileOrigin.h"
#include "platform/foundation/URL.h"
#include "platform/ui/UIDocumentPickerViewController.h"

namespace {

// The chosen file behind a pick, as the location it is known by.
QUrl originOf(const QUrl& pickedURL) {
    // The origin is the canonical path of the picker's original URL; when that path cannot be
    // resolved, the absolute path is used instead.
    const QString path = urlPath(UIDocumentPickerViewController::originalURL(pickedURL));
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return fileURLWithPath(canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical);
}

QString numberedName(const QString& name, int number) {
    // Number 1 is the bare name; from 2 on, "report.pdf" becomes "report (2).pdf" and a name
    // without extension just gets the suffix.
    if (number < 2) return name;
    const QString extension = pathExtension(name);
    return QStringLiteral("%1 (%2)%3")
        .arg(deletingPathExtension(name), QString::number(number),
             extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
}

bool isInFolder(const QUrl& url, const QUrl& folder) {
    // Both the parent and the folder are canonical, so symlinks or relative parts do not hide a
    // match.
    const QString parent = QFileInfo(QFileInfo(urlPath(url)).canonicalFilePath()).path();
    return !parent.isEmpty() && parent == QFileInfo(urlPath(folder)).canonicalFilePath();
}

// Puts a fresh copy in place of the pick's own earlier one. The old copy goes only once the new
// one is complete beside it.
void replaceOwnCopy(const QUrl& pickedURL, const QUrl& destination, const FileManager& fileManager) {
    // The temporary name starts with a dot and carries a fresh UUID, so it clashes with no file
    // already in the folder.
    const QUrl fresh =
        appendingPathComponent(deletingLastPathComponent(destination),
                               QStringLiteral(".picking-%1").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    copyPickedFile(pickedURL, fresh, fileManager);
    try {
        try {
            // A failed removal is only printed; the move below still runs.
            fileManager.removeItemAtURL(destination);
        } catch (const FileError& error) {
            Console::print(QStringLiteral("Error: ") + error.localizedDescription());
        }
        fileManager.moveItemAtURL(fresh, destination);
    } catch (const FileError&) {
        // Any failure in the move drops the fresh copy and rethrows.
        removeFileIfExists(fresh);
        throw;
    }
}

}  // namespace

PickedFilePlace placeForPickedFile(const QUrl& folder, const QUrl& pickedURL, const FileManager& fileManager) {
    const QString name = lastPathComponent(pickedURL);
    const QUrl origin = originOf(pickedURL);
    for (int number = 1;; ++number) {
        const QUrl candidate = appendingPathComponent(folder, numberedName(name, number));
        FileAttributes attributes;
        try {
            attributes = fileManager.attributesOfItemAtPath(urlPath(candidate));
        } catch (const FileError& error) {
            // The first missing name is free: no copy lives there yet.
            if (error.code() == FileError::Code::noSuchFile) return {candidate, false};
            throw;
        }
        // Anything that is not a regular file stops the search with an error instead of moving on
        // to the next number.
        if (attributes.fileType != FileType::regular) {
            throw FileError(
                FileError::Code::fileExists,
                QStringLiteral("The file \u201C%1\u201D couldn\u2019t be copied: \u201C%2\u201D is not a file and is "
                               "left as it is.")
                    .arg(name, lastPathComponent(candidate)));
        }
        // A regular file stamped with the same origin is this pick's own copy; any other origin
        // moves on to the next number.
        if (fileOrigin(urlPath(candidate)) == origin) return {candidate, true};
    }
}

void copyPickedFile(const QUrl& pickedURL, const QUrl& destination, const FileManager& fileManager) {
    // Folders are refused before anything is moved or stamped.
    if (QFileInfo(urlPath(pickedURL)).isDir()) {
        throw FileError(FileError::Code::readFailed,
                        QStringLiteral("The item \u201C%1\u201D couldn\u2019t be copied: it is a folder.")
                            .arg(lastPathComponent(pickedURL)));
    }
    const QUrl origin = originOf(pickedURL);
    // A picker's own copy would be removed after the pick: it is taken rather than copied again.
    if (UIDocumentPickerViewController::originalURL(pickedURL) != pickedURL) {
        fileManager.moveItemAtURL(pickedURL, destination);
    } else {
        fileManager.copyItemAtURL(pickedURL, destination);
    }
    // This stamp is what lets placeForPickedFile recognise the copy as the pick's own on a later
    // pick.
    setFileOrigin(urlPath(destination), origin);
}

QUrl copyPickedFileToDocuments(const QUrl& pickedURL, const FileManager& fileManager) {
    const QUrl documents = fileManager.documentDirectoryURL();
    // A pick from the Documents directory itself is already its own copy.
    if (isInFolder(pickedURL, documents)) return pickedURL;
    try {
        const PickedFilePlace place = placeForPickedFile(documents, pickedURL, fileManager);
        // A free name gets a plain copy; a name holding this pick's earlier copy is replaced in
        // place, so picking the same file again adds no numbered duplicate.
        if (!place.holdsOwnCopy) {
            copyPickedFile(pickedURL, place.url, fileManager);
            return place.url;
        }
        Console::print(QStringLiteral("Already exists! Do nothing"));
        replaceOwnCopy(pickedURL, place.url, fileManager);
        return place.url;
    } catch (const FileError& error) {
        Console::print(QStringLiteral("Error: ") + error.localizedDescription());
        throw;
    }
}

// Returns true when nothing is there or the removal succeeds, and false only when removal throws;
// it always uses the default manager.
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
