#pragma once

#include <chrono>
#include <cstdint>

// What one PDF file may cost before it counts as hostile. Every open (PDFDocument::fromURL,
// fromPath, fromData) and every probe (probePDFFile) is first run in the helper process
// `tavrick-pdf-probe`, which is killed when it takes longer than the time limit and cannot take
// more memory or processor time than the limits below: one file can neither block nor crash the
// app. Opens of a file (or bytes) that the helper already read in time are not checked again.

// Wall-clock time for opening one file and drawing its first page in the helper.
constexpr std::chrono::milliseconds defaultPDFOpenTimeLimit{5000};
// Heap and other private writable memory the helper may take (bytes); the file itself is mapped
// and not counted.
constexpr std::int64_t pdfProbeMemoryLimit = std::int64_t(1) << 30;

namespace PDFOpenBudget {

// The time limit in force: defaultPDFOpenTimeLimit unless a test set another one. Any thread.
std::chrono::milliseconds timeLimit();
// For tests: another time limit (a slow fixture is then refused quickly). Also forgets every
// verdict already reached, so files are checked afresh. Any thread.
void setTimeLimit(std::chrono::milliseconds limit);

// Called once by the helper process at start: opens in this process are the checked work itself
// and need no further helper.
void trustInProcessOpens();
bool inProcessOpensTrusted();

}  // namespace PDFOpenBudget
