#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include "pagetools/PageImage.h"

class LocalFileManager;

// What writing a document of page images gave: where it was written, or why not.
struct ImagePagesWrite {
    QUrl destination;
    QString errorDescription;  // empty on success
    bool succeeded() const { return errorDescription.isEmpty(); }
};

// Writes a new PDF into the app folder with one page per page image, in order, each page the
// full-size picture of its page (pageImageScale()); a page that cannot be drawn is left out.
// The name is fileName made free in the folder; the write is atomic. A document that would have
// no page, or no data, is not written and counts as a failure. Runs on any thread (the pages
// are drawn from the renderer's own copies of their documents).
ImagePagesWrite writeImagePagesDocument(const QList<PageImage>& pages, const LocalFileManager& fileManager,
                                        const QString& fileName);
