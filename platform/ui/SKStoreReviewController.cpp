/*
 * Records the time of each review request in a process-wide static list; requests() returns a copy
 * of it, oldest first.
 */
#include "platform/ui/SKStoreReviewController.h"

namespace {
QList<QDateTime>& recordedRequests() {
    static QList<QDateTime> requests;
    return requests;
}
}  // namespace

void SKStoreReviewController::requestReview() {
    recordedRequests().append(QDateTime::currentDateTime());
}

QList<QDateTime> SKStoreReviewController::requests() {
    return recordedRequests();
}
