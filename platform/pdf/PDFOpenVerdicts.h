#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/pdf/PDFFileProbe.h"

// What the helper process found for bytes it already read (files are kept in PDFFileFacts), so
// that the same bytes are checked once per run: bytes are known by their size and a keyed hash.
// Thumbnails are not kept. Internal to the PDF layer; any thread.
namespace PDFOpenVerdicts {

QByteArray keyOfData(const QByteArray& bytes);
// The key of bytes opened with a password; the password itself is not kept, only a keyed hash.
QByteArray keyOfUnlock(const QByteArray& bytes, const QString& password);

std::optional<PDFFileSummary> find(const QByteArray& key);
void remember(const QByteArray& key, const PDFFileSummary& summary);
void forgetAll();

}  // namespace PDFOpenVerdicts
