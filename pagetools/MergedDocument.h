#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>
#include <memory>

class PDFDocument;

// A new document holding every page of the files, in the order given: each page object is
// copied with its content, fonts, links and annotations, nothing is drawn again. A file that
// does not open as a PDF (or is locked) adds no pages. The result never is null.
std::shared_ptr<PDFDocument> mergedDocument(const QList<QUrl>& fileURLs);
// The same, filling in why each file that gave no pages gave none, one line per file.
std::shared_ptr<PDFDocument> mergedDocument(const QList<QUrl>& fileURLs, QStringList& unread);
