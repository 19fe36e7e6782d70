#pragma once

#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

#include "platform/foundation/FileManager.h"

struct PDFFileSummary;

// One listed document as the lists show it, built from its location and not changed afterwards.
// Shared by reference (std::shared_ptr<File>): the home list and the preview hold the same one.
// A record keeps no document open; a screen that shows the document opens it from fileURL.
class File {
public:
    // The whole record, page count included (its document is read once, under the open budget,
    // and not kept). Never fails: a folder, a file of another kind or a broken PDF still gives a
    // record. Blocks; any thread.
    explicit File(const QUrl& url);

    // The record of an entry whose document is not read yet: everything but pagesCount, which is
    // empty. Reads only the entry's attributes; its date label is as of now. Any thread.
    static std::shared_ptr<File> unread(const QUrl& url, const QDateTime& now = QDateTime::currentDateTime());

    // This record with the page count of a reading of its document (see pagesText).
    std::shared_ptr<File> withPages(const PDFFileSummary& reading) const;

    // "12 pages"; "0 pages" for a PDF that needs a password; "1 pages" when the file does not
    // read as a PDF.
    static QString pagesText(const PDFFileSummary& reading);

    const QUrl fileURL;
    // The name without its last extension: "a.b.pdf" gives "a.b", a folder "Scans" gives "Scans".
    const QString displayName;
    // Without the dot; empty when the name has none.
    const QString fileExtension;
    // Absent when the attributes cannot be read.
    const std::optional<FileAttributes> fileAttributes;
    // "Today", "Yesterday", "This week", a date, or empty without a creation date.
    const QString date;
    // The page count followed by " pages"; empty while the document is not read yet.
    const QString pagesCount;

private:
    File(const QUrl& url, bool readPages, const QDateTime& now);
    File(const File& entry, const QString& pagesCount);
};

// Reads the page count of the entry the way a listing does: nothing for an entry that is no file
// (a folder, or attributes that cannot be read), else the document under the open budget.
PDFFileSummary readPageCount(const File& entry);
