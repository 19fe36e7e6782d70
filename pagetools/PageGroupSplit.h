#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>

class PDFDocument;
class UIViewController;

// What became of a split: how many documents were written and how many could not be, and why
// the last one could not (or why the file did not open).
struct PageGroupSplitResult {
    int written = 0;
    int failed = 0;
    QString failure;
    // Every part written, and at least one.
    bool succeeded() const { return failed == 0 && written > 0; }
};

// Writes each group of page indices of source, in order, as a new document of those pages (the
// page objects themselves, nothing drawn again) into the app folder. The k-th group (from 1) is
// named pdfFileName(k) at the moment it is written, under a free name, so nothing is replaced.
// Each document is streamed into its file and appears under its name only when complete; the
// whole batch is made durable once at its end. A group with an index the source does not have
// or a failed write counts as failed (the reason goes to the console) and the next group goes
// on. Safe on any thread that owns source.
PageGroupSplitResult writePageGroups(const PDFDocument& source, const QList<QList<int>>& groups);

// Splits the file on the global queue while a progress overlay covers the screen: opens it,
// asks groupsFor (on the worker: it must only read what it captured by value) with its page
// count and writes the groups. Back on the main queue the overlay goes and done gets the result;
// a file that does not open as an unlocked PDF, or has no pages, is one failed part, its reason
// printed.
// When the screen is gone by then, done is not called.
void splitInBackground(UIViewController* screen, const QUrl& fileURL,
                       std::function<QList<QList<int>>(int pageCount)> groupsFor,
                       std::function<void(PageGroupSplitResult)> done);
