#pragma once

#include <QDateTime>
#include <QList>

// The review prompt. On this platform a request is only recorded: whether and when to ask the
// user for a rating is the platform's decision, and it shows nothing.
class SKStoreReviewController {
public:
    static void requestReview();

    // The times of the requests made so far in this process, oldest first.
    static QList<QDateTime> requests();
};
