#pragma once

#include <chrono>
#include <cstdint>

// What one PDF file may cost before it counts as hostile. Every open (PDFDocument::fromURL,
// fromPath, fromData) and every probe (probePDFFile) is first run in a helper process
// `tavrick-pdf-probe` (PDFProbeProcess.h): reading the file's structure (open, page tree, page
// count) must end within the time limit and the helper's share of the memory limit, or the file
// is over budget; drawing its first page then has a time limit of its own, and a page not drawn
// in time leaves a readable file without a picture. One file can neither block nor crash the
// app. Files (or bytes) the helper already answered for are not checked again (PDFFileFacts.h).

// Wall-clock time for reading one file's structure in the helper.
constexpr std::chrono::milliseconds defaultPDFOpenTimeLimit{5000};
// Wall-clock time for drawing its first page, after its structure was read.
constexpr std::chrono::milliseconds defaultPDFDrawTimeLimit{2000};
// Files up to this size are read within the limits above; larger ones get more (timeLimitFor).
constexpr std::int64_t bytesWithBaseBudget = std::int64_t(8) << 20;
// Helpers that read files at once.
constexpr int pdfProbeHelpers = 3;
// Resident memory of all helpers together (bytes); each helper may take an equal share of it.
constexpr std::int64_t pdfProbeMemoryLimit = std::int64_t(1) << 30;

// Drawing helpers that keep documents open for the screens at once (PDFPageDrawer.h), and the
// resident memory of all of them together; each may take an equal share.
constexpr int pdfDrawingHelpers = 2;
constexpr std::int64_t pdfDrawingMemoryLimit = std::int64_t(384) << 20;

namespace PDFOpenBudget {

// The time limits in force: the defaults above unless a test set others. Any thread.
std::chrono::milliseconds timeLimit();
// The budgets stop hostile structure, not size: a valid document's structure grows with its
// file (a 200,000-page document is some 25 MB). Files up to bytesWithBaseBudget (small hostile
// files, bombs among them) keep the limits above; a larger one gets the time limit once more
// per 32 MiB beyond that, and memory of 24 times those bytes on top of the helper's share, up
// to what all helpers may take together (pdfProbeMemoryLimit).
std::chrono::milliseconds timeLimitFor(std::int64_t fileBytes);
std::int64_t memoryLimitFor(std::int64_t share, std::int64_t fileBytes);
std::chrono::milliseconds drawTimeLimit();
// Wall-clock time for drawing any one page in a drawing helper: five times drawTimeLimit().
std::chrono::milliseconds pageDrawTimeLimit();
// For tests: other time limits (a slow fixture is then refused quickly). Also forgets what this
// run keeps in memory of files and bytes already answered, so they are checked afresh. Any thread.
void setTimeLimit(std::chrono::milliseconds limit);
void setDrawTimeLimit(std::chrono::milliseconds limit);

// Called once by the helper process at start: opens in this process are the checked work itself
// and need no further helper.
void trustInProcessOpens();
bool inProcessOpensTrusted();

}  // namespace PDFOpenBudget
