#pragma once

#include <QUrl>

#include "platform/foundation/FileManager.h"

// Where a picked file goes in a folder. A copy keeps the chosen file's location as its origin
// (the file behind a document picker's own copy), so the app knows which copy is whose.
struct PickedFilePlace {
    QUrl url;
    // True when url holds this chosen file's own earlier copy; false when url is free.
    bool holdsOwnCopy = false;
};

// The place for pickedURL in folder: its name when that is free or holds the file's own earlier
// copy, else the first of "name (2).ext", "name (3).ext", ... that is free or its own. Never
// gives the place of anything else: a name held by a folder, a link or any other item that is
// not a file throws FileError (the item is left alone). Prints nothing. Main thread.
PickedFilePlace placeForPickedFile(const QUrl& folder, const QUrl& pickedURL,
                                   const FileManager& fileManager = FileManager::defaultManager());

// Copies the picked file to destination (which must be free) and records its origin there; a
// document picker's own copy is moved instead (the picker would remove it after the pick).
// Throws FileError when the pick is no readable file (a folder, a FIFO, gone) or the copy fails.
// Main thread.
void copyPickedFile(const QUrl& pickedURL, const QUrl& destination,
                    const FileManager& fileManager = FileManager::defaultManager());

// The rule by which a picked file enters the app: it is copied into the root of the Documents
// directory under its own name; the file's own earlier copy is replaced ("Already exists! Do
// nothing"), while a different file that has the name keeps it and the pick takes the next free
// name. A folder or other item that is not a file is never removed: the pick fails. Returns
// the copy's URL or throws the FileError after printing "Error: ..." (also printed for an old
// copy that cannot be removed; the pick then fails and the old copy stays). The picked source
// is never touched: a file picked from the Documents directory itself is its own copy. Main
// thread.
QUrl copyPickedFileToDocuments(const QUrl& pickedURL, const FileManager& fileManager = FileManager::defaultManager());

// True when nothing is at url afterwards: nothing was there, or the item was removed. False
// only when an existing item could not be removed. Prints nothing.
bool removeFileIfExists(const QUrl& url);
