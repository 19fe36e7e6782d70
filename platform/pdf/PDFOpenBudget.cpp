#include "platform/pdf/PDFOpenBudget.h"

#include <atomic>

#include "platform/pdf/PDFOpenVerdicts.h"

namespace {
std::atomic<long long> timeLimitMs{defaultPDFOpenTimeLimit.count()};
std::atomic<bool> trusted{false};
}  // namespace

namespace PDFOpenBudget {

std::chrono::milliseconds timeLimit() {
    return std::chrono::milliseconds(timeLimitMs.load());
}

void setTimeLimit(std::chrono::milliseconds limit) {
    timeLimitMs = limit.count();
    PDFOpenVerdicts::forgetAll();
}

void trustInProcessOpens() {
    trusted = true;
}

bool inProcessOpensTrusted() {
    return trusted;
}

}  // namespace PDFOpenBudget
