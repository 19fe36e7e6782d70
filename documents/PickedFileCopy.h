#pragma once

#include <QUrl>

#include "platform/foundation/FileManager.h"

// The rule by which a picked file enters the app: it is copied into the root of the Documents
// directory under its own name, replacing an item of that name. Returns the copy's URL or throws
// the copy's FileError. Prints "Already exists! Do nothing" when it replaces, and "Error: ..."
// for a failed removal (it goes on) or copy. The picked source is never touched: a file picked
// from the Documents directory itself is its own copy.
QUrl copyPickedFileToDocuments(const QUrl& pickedURL, const FileManager& fileManager = FileManager::defaultManager());

// True when nothing is at url afterwards: nothing was there, or the item was removed. False
// only when an existing item could not be removed. Prints nothing.
bool removeFileIfExists(const QUrl& url);
