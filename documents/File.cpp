#include "documents/File.h"

#include "documents/CreationDateLabel.h"
#include "documents/URLFileAttributes.h"
#include "platform/foundation/URL.h"
#include "platform/pdf/PDFDocument.h"

namespace {

QString pagesText(const std::shared_ptr<PDFDocument>& document) {
    return QString::number(document ? document->pageCount() : 1) + QStringLiteral(" pages");
}

}  // namespace

File::File(const QUrl& url)
    : fileURL(url),
      displayName(deletingPathExtension(lastPathComponent(url))),
      fileExtension(pathExtension(url)),
      fileAttributes(::fileAttributes(url)),
      date(creationDateLabel(getFileAttributesOfURL(url))),
      pdfDocument(PDFDocument::fromURL(url)),
      pagesCount(pagesText(pdfDocument)) {}
