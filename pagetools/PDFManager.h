#pragma once

#include <QUrl>
#include <memory>
#include <optional>

#include "platform/ui/UIImage.h"

class PDFDocument;
class PDFView;

// The preview's two page edits. Each changes the document shown in the view in place, writes
// the whole document back over its file (atomically), brings the view up to date and rewrites
// the document's first-page thumbnail. Main thread.
class PDFManager {
public:
    enum class Outcome {
        edited,       // the document, its file and its thumbnail agree on the change
        unchanged,    // nothing to do: no page, file, document or view, or no such page
        writeFailed,  // the file kept its old content (or another program's); the view was
                      // reloaded from it and failureReason says why
    };

    PDFManager() = delete;

    // The picture becomes the last page (one point per pixel); the view shows it. A picture
    // that carries the bytes it was decoded from (UIImage::encodedData) is embedded from them:
    // a JPEG byte for byte, its EXIF orientation kept as the page's drawing matrix.
    static Outcome appendImagePage(const UIImage& image, PDFView* pdfView, const std::optional<QUrl>& fileURL,
                                   QString* failureReason = nullptr);

    // Removes the page at index (0 = first); the view is given the document again and moves to
    // the first of next, previous, last, forward, back, first that it can.
    static Outcome deletePage(int index, const std::shared_ptr<PDFDocument>& document,
                              const std::optional<QUrl>& fileURL, PDFView* pdfView, QString* failureReason = nullptr);

private:
    // Writes document to url (its own file, wherever another program moved it); on failure
    // shows the file's content in the view again and keeps the reason in failureReason.
    static bool writeBack(const PDFDocument& document, const QUrl& url, PDFView* pdfView, QString* failureReason);
};
