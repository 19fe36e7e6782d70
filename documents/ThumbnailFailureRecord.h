#pragma once

#include <QString>
#include <optional>

#include "platform/foundation/FileManager.h"
#include "platform/pdf/PDFFileProbe.h"

// A small note beside a thumbnail that could not be made ("<name>.failed" in the thumbnail
// folder, where "<name>.jpg" would be): the document's size and modification time when it was
// read, and what the reading gave (status and page count). While the document is unchanged the
// listing neither tries again nor reads it for its page count. Safe on any thread.
namespace ThumbnailFailureRecord {

// Where the note of the thumbnail at thumbnailPath lies.
QString pathFor(const QString& thumbnailPath);

// The reading noted for the thumbnail at thumbnailPath, when the note describes the document as
// attributes describe it now; nothing when there is no note, it cannot be read, or the document
// changed since.
std::optional<PDFFileSummary> matching(const QString& thumbnailPath, const FileAttributes& attributes);

// Notes that the reading of the document (as attributes described it) gave no thumbnail. A note
// that cannot be written is dropped: the next listing simply tries again.
void write(const FileManager& manager, const QString& thumbnailPath, const FileAttributes& attributes,
           const PDFFileSummary& reading);

// Removes the note, if any; quietly.
void remove(const QString& thumbnailPath);

}  // namespace ThumbnailFailureRecord
