#pragma once

#include <QString>
#include <optional>

#include "platform/foundation/FileManager.h"
#include "platform/pdf/PDFFileProbe.h"

// Page-count readings of documents as they were (size and modification time), kept for the life
// of the process, so that listing a folder again reads no unchanged document a second time. Only
// status and page count are kept, never a picture. Safe on any thread.
namespace PageCountMemo {

// The reading of the file at path when it was made of the file as attributes describe it now.
std::optional<PDFFileSummary> lookup(const QString& path, const FileAttributes& attributes);

// Keeps the reading of the file at path, as attributes described it before it was read.
void remember(const QString& path, const FileAttributes& attributes, const PDFFileSummary& reading);

}  // namespace PageCountMemo
