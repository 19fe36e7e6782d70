#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <optional>

#include "platform/pdf/PDFFileProbe.h"

// Runs the helper process `tavrick-pdf-probe` on one file, or on bytes handed over its standard
// input, and waits at most PDFOpenBudget::timeLimit(); a helper still running then is killed and
// the answer is overBudget, as it is when the helper ran out of processor time or memory. A
// helper that crashed gives unreadable. Nothing when the helper could not be started (missing,
// or no process to be had): that says nothing about the file. Blocks the calling thread; any
// thread, several at once. Internal to the PDF layer.
std::optional<PDFFileSummary> runPDFProbe(const QString& path, const QSize& thumbnailSize);
// With a password the helper also unlocks the bytes: readable means the password opened them.
// The password goes over the helper's standard input, never on its command line.
std::optional<PDFFileSummary> runPDFProbeOnData(const QByteArray& bytes, const std::optional<QString>& password = {});

// Where the helper is looked for: the environment variable TAVRICK_PDF_PROBE when set, next to
// the running executable, else where the build put it.
QString pdfProbeExecutable();
