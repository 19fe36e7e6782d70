/*
 * Builds the fixed records the document lists show. The public constructor fills every field at
 * once; unread() leaves the page count empty so a listing can show its rows first, and withPages()
 * later copies such a record with a reading's count. readPageCount decides whether an entry is
 * probed, and pagesText turns the reading into text.
 */
#include "documents/File.h"

#include "documents/CreationDateLabel.h"
#include "documents/URLFileAttributes.h"
#include "platform/foundation/URL.h"
#include "platform/pdf/PDFFileProbe.h"

File::File(const QUrl& url) : File(url, true, QDateTime::currentDateTime()) {}

File::File(const QUrl& url, bool readPages, const QDateTime& now)
    : fileURL(url),
      displayName(deletingPathExtension(lastPathComponent(url))),
      fileExtension(pathExtension(url)),
      fileAttributes(getFileAttributesOfURL(url)),
      date(creationDateLabel(fileAttributes, now)),
      pagesCount(readPages ? pagesText(readPageCount(*this)) : QString()) {}

File::File(const File& entry, const QString& pages)
    : fileURL(entry.fileURL),
      displayName(entry.displayName),
      fileExtension(entry.fileExtension),
      fileAttributes(entry.fileAttributes),
      date(entry.date),
      pagesCount(pages) {}

std::shared_ptr<File> File::unread(const QUrl& url, const QDateTime& now) {
    // Plain new, as std::make_shared cannot reach the private constructor.
    return std::shared_ptr<File>(new File(url, false, now));
}

std::shared_ptr<File> File::withPages(const PDFFileSummary& reading) const {
    return std::shared_ptr<File>(new File(*this, pagesText(reading)));
}

QString File::pagesText(const PDFFileSummary& reading) {
    // Any status other than readable or needsPassword keeps 1: a readable 12-page file gives "12
    // pages", one that needs a password "0 pages".
    int count = 1;
    if (reading.status == PDFFileSummary::Status::readable) count = reading.pageCount;
    if (reading.status == PDFFileSummary::Status::needsPassword) count = 0;
    return QString::number(count) + QStringLiteral(" pages");
}

PDFFileSummary readPageCount(const File& entry) {
    if (!entry.fileAttributes || entry.fileAttributes->fileType == FileType::directory) return {};
    return probePDFFile(urlPath(entry.fileURL));
}
