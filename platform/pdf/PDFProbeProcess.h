#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <optional>

#include "platform/pdf/PDFFileProbe.h"

// Runs a request on one of the long-lived helper processes `tavrick-pdf-probe` (at most
// pdfProbeHelpers at once; a caller waits for a free one). Each helper serves one file after
// another over its standard input and output and may take an equal share of
// pdfProbeMemoryLimit. Reading the structure must end within PDFOpenBudget::timeLimit() and
// drawing the first page within PDFOpenBudget::drawTimeLimit(); a helper that overruns is killed
// and the next request starts a new one.
//
// Only what the file caused is an answer: a structure still not read in time, or a helper at its
// memory limit, is overBudget when it happens again on a retry with a fresh helper (reading the
// file checked); a helper that crashed is unreadable; a first page not drawn in time or within
// the helper's memory is late (the file stays readable).
// Nothing when no helper could answer: it could not be started, it was killed from outside, or
// it ran out of time while the machine gave it less than half of it in processor time (a busy
// machine, not the file). Blocks the calling thread; any thread, several at once. Internal to the
// PDF layer.
// `reading`: how far the file is to be read (a counted one may come back checked, see
// PDFFileSummary::Reading); bytes and descriptors are always checked.
std::optional<PDFFileSummary> runPDFProbe(const QString& path, const QSize& thumbnailSize,
                                          PDFFileSummary::Reading reading);
// With a password the helper also unlocks the bytes: readable means the password opened them.
// The password goes over the helper's standard input, never on its command line. The bytes go
// to the helper as sealed shared memory and the file as its open descriptor: the helper reads
// them on demand and holds no copy, so their size does not count against its memory.
std::optional<PDFFileSummary> runPDFProbeOnData(const QByteArray& bytes, const std::optional<QString>& password = {});
std::optional<PDFFileSummary> runPDFProbeOnDescriptor(int descriptor, const std::optional<QString>& password = {});

// Where the helper is looked for: the environment variable TAVRICK_PDF_PROBE when set, next to
// the running executable, else where the build put it.
QString pdfProbeExecutable();

// How many helper processes were started, and how many files and bytes were sent to helpers,
// since the start of the process. Any thread.
qint64 pdfProbeHelpersStarted();
qint64 pdfProbeRequestsSent();
