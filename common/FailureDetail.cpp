/*
 * Joins a failure message and its optional reason with a newline.
 */
#include "common/FailureDetail.h"

QString withDetail(const QString& message, const QString& reason) {
    return reason.isEmpty() ? message : message + QLatin1Char('\n') + reason;
}
