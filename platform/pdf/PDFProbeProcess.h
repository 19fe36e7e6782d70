#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include "platform/pdf/PDFFileProbe.h"

// Runs the helper process `tavrick-pdf-probe` on one file, or on bytes handed over its standard
// input, and waits at most PDFOpenBudget::timeLimit(); a helper still running then is killed and
// the answer is overBudget, as it is when the helper ran out of processor time or memory. A
// helper that crashed or could not be started gives unreadable. Blocks the calling thread; any
// thread, several at once. Internal to the PDF layer.
PDFFileSummary runPDFProbe(const QString& path, const QSize& thumbnailSize);
PDFFileSummary runPDFProbeOnData(const QByteArray& bytes);

// Where the helper is looked for: next to the running executable, else where the build put it.
QString pdfProbeExecutable();
