#pragma once

#include <sys/stat.h>
#include <QByteArray>
#include <QString>
#include <functional>

// The open budget at the door of PDFDocument (see PDFOpenBudget.h): true when the bytes may be
// parsed in this process, because the helper process opened them (or the same file version, or
// the same bytes, before) within the budget, readable or locked by a password. A file's verdict
// is kept in PDFFileFacts, that of bytes for the run; a helper that could not answer leaves no
// verdict (the open is refused, the next one asks again). Blocks for at most the time limits;
// any thread. Internal to the PDF layer.

// `readBytes` gives the contents of the file at `path` as opened with identity `status`. The
// helper reads the path; when the path names other contents by the time it is done, it checks
// those bytes (read only then: a file is not held in memory to be checked).
bool pdfFileMayOpen(const QString& path, const struct stat& status, const std::function<QByteArray()>& readBytes);
bool pdfDataMayOpen(const QByteArray& bytes);
// True when the helper unlocked the bytes with the password within the budget; false also for a
// wrong password.
bool pdfDataMayUnlock(const QByteArray& bytes, const QString& password);
// The same for the open file `descriptor` (the helper reads the version opened, whatever the path
// names by now). Not remembered: an unlock is asked for once.
bool pdfFileMayUnlock(int descriptor, const QString& password);
