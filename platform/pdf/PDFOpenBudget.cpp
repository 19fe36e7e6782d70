/*
 * Holds the open and draw time limits in atomics so any thread reads them, and grows the open time
 * and helper memory budgets with a file's bytes beyond bytesWithBaseBudget. Setting either limit
 * also clears the remembered verdicts on bytes and the facts on files, so no answer reached under
 * the old limits stands. The trusted flag is set once in the helper process and lets every guard
 * in it answer yes without a further probe.
 */
#include "platform/pdf/PDFOpenBudget.h"

#include <algorithm>
#include <atomic>

#include "platform/pdf/PDFFileFacts.h"
#include "platform/pdf/PDFOpenVerdicts.h"

namespace {
std::atomic<long long> timeLimitMs{defaultPDFOpenTimeLimit.count()};
std::atomic<long long> drawTimeLimitMs{defaultPDFDrawTimeLimit.count()};
std::atomic<bool> trusted{false};

void forgetAnswers() {
    PDFOpenVerdicts::forgetAll();
    PDFFileFacts::forgetAll();
}
}  // namespace

namespace PDFOpenBudget {

std::chrono::milliseconds timeLimit() {
    return std::chrono::milliseconds(timeLimitMs.load());
}

std::chrono::milliseconds timeLimitFor(std::int64_t fileBytes) {
    // One more time limit per 32 MiB beyond the base size.
    constexpr std::int64_t bytesPerLimit = std::int64_t(32) << 20;
    const std::int64_t limit = timeLimit().count();
    // Multiplying before dividing grows the time in proportion: at 5000 ms a 24 MiB file (16 MiB
    // beyond) gets 7500 ms, a 72 MiB file 15000 ms.
    return std::chrono::milliseconds(limit + limit * std::max<std::int64_t>(0, fileBytes - bytesWithBaseBudget) /
                                                 bytesPerLimit);
}

std::int64_t memoryLimitFor(std::int64_t share, std::int64_t fileBytes) {
    const std::int64_t grown = share + 24 * std::max<std::int64_t>(0, fileBytes - bytesWithBaseBudget);
    // 24 bytes per byte beyond the base, never below share nor above all helpers' limit: with
    // share 1 GiB/3 an 18 MiB file gets about 581 MiB, a 40 MiB file 1 GiB.
    return std::max(share, std::min(grown, pdfProbeMemoryLimit));
}

std::chrono::milliseconds drawTimeLimit() {
    return std::chrono::milliseconds(drawTimeLimitMs.load());
}

std::chrono::milliseconds pageDrawTimeLimit() {
    return 5 * drawTimeLimit();
}

void setTimeLimit(std::chrono::milliseconds limit) {
    timeLimitMs = limit.count();
    forgetAnswers();
}

void setDrawTimeLimit(std::chrono::milliseconds limit) {
    drawTimeLimitMs = limit.count();
    forgetAnswers();
}

void trustInProcessOpens() {
    trusted = true;
}

bool inProcessOpensTrusted() {
    return trusted;
}

}  // namespace PDFOpenBudget
