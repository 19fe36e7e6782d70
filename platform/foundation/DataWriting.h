#pragma once

#include <QByteArray>
#include <QUrl>

// Writes bytes to a local file URL, replacing a file of that name atomically: the file appears
// complete or the old one stays. Throws FileError (writeFailed) naming the file and the reason.
void writeDataToURL(const QByteArray& data, const QUrl& fileUrl);
