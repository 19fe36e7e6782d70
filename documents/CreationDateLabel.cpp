/*
 * Picks a document's date label by testing its creation date against now, from the narrowest range
 * to the widest: today, yesterday, the same week, otherwise a formatted date.
 */
#include "documents/CreationDateLabel.h"

#include <cstdlib>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"

namespace {
constexpr qint64 kSecondsInWeek = 604800;
}

QString creationDateLabel(const std::optional<FileAttributes>& attributes, const QDateTime& now) {
    // No attributes, no creation date and an invalid one all yield an empty label.
    if (!attributes || !attributes->fileCreationDate || !attributes->fileCreationDate->isValid()) return {};
    const QDateTime& created = *attributes->fileCreationDate;
    const Calendar calendar = Calendar::currentCalendar();
    if (calendar.isDateInToday(created, now)) return QStringLiteral("Today");
    if (calendar.isDateInYesterday(created, now)) return QStringLiteral("Yesterday");
    if (isInSameWeek(now, created)) return QStringLiteral("This week");
    return templateFormatted(created);
}

bool isInSameWeek(const QDateTime& date, const QDateTime& other) {
    const Calendar calendar = Calendar::currentCalendar();
    if (calendar.weekOfYear(date) != calendar.weekOfYear(other)) return false;
    // Week numbers repeat each year, so the distance check keeps week 10 of two different years
    // apart; a week is 604800 s, or 604800000 ms.
    return std::abs(date.msecsTo(other)) < kSecondsInWeek * 1000;
}

QString templateFormatted(const QDateTime& date) {
    const QString pattern = DateFormatter::dateFormatFromTemplate(QStringLiteral("y-MMM-d - H'-'ms"));
    return DateFormatter(pattern).stringFromDate(date);
}
