#include "platform/pdf/PDFOpenBudget.h"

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
