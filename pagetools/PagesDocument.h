#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include "pagetools/PageImage.h"

class LocalFileManager;

// What writing a document of chosen pages gave: where it was written, or why not.
struct PagesDocumentWrite {
    QUrl destination;
    QString errorDescription;  // empty on success
    bool succeeded() const { return errorDescription.isEmpty(); }
};

// Writes a new PDF into the app folder holding the given pages, in order: each page itself,
// copied from its source document with its text, fonts, links, annotations, rotation and size
// (the page pictures play no part). The name is fileName made free in the folder; the document
// is streamed into the file and appears there complete or not at all. No page, or a page its
// source no longer has, writes nothing and is a failure. Runs on any thread: the pages are read
// from this call's own copies of their documents.
PagesDocumentWrite writePagesDocument(const QList<PageImage>& pages, const LocalFileManager& fileManager,
                                      const QString& fileName);
