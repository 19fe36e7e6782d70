#pragma once

#include <sys/stat.h>
#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/pdf/PDFFileProbe.h"

// What the helper process found for files and bytes it already read, so that a file is checked
// once per version: a file is known by path, device, inode, size and modification time, bytes by
// their size and a keyed hash. Thumbnails are not kept. Internal to the PDF layer; any thread.
namespace PDFOpenVerdicts {

QByteArray keyOfFile(const QString& path, const struct stat& status);
QByteArray keyOfData(const QByteArray& bytes);
// The key of bytes opened with a password; the password itself is not kept, only a keyed hash.
QByteArray keyOfUnlock(const QByteArray& bytes, const QString& password);

std::optional<PDFFileSummary> find(const QByteArray& key);
void remember(const QByteArray& key, const PDFFileSummary& summary);
void forgetAll();

}  // namespace PDFOpenVerdicts
