#pragma once

#include <QByteArray>
#include <QUrl>

#include "platform/foundation/AtomicFileWriter.h"

// Writes bytes to a local file URL, replacing a file of that name atomically: the file appears
// complete or the old one stays (AtomicFileWriter). Throws FileError (writeFailed) naming the
// file and the reason. A batch passes FileDurability::endOfBatch and syncs its folder at its end.
void writeDataToURL(const QByteArray& data, const QUrl& fileUrl, FileDurability durability = FileDurability::immediate);
