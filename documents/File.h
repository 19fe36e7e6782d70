#pragma once

#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

#include "platform/foundation/FileManager.h"

class PDFDocument;

// One listed document as the lists show it, built from its location and not changed afterwards.
// Shared by reference (std::shared_ptr<File>): the home list and the preview hold the same one.
class File {
public:
    // Never fails: a folder, a file of another kind or a broken PDF still gives a record.
    explicit File(const QUrl& url);

    const QUrl fileURL;
    // The name without its last extension: "a.b.pdf" gives "a.b", a folder "Scans" gives "Scans".
    const QString displayName;
    // Without the dot; empty when the name has none.
    const QString fileExtension;
    // Absent when the attributes cannot be read.
    const std::optional<FileAttributes> fileAttributes;
    // "Today", "Yesterday", "This week", a date, or empty without a creation date.
    const QString date;
    // The opened document; null when the file is no readable PDF.
    const std::shared_ptr<PDFDocument> pdfDocument;
    // The page count followed by " pages" ("1 pages" when the file does not open as a PDF).
    const QString pagesCount;
};
