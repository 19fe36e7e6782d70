/*
 * Wraps one ICU calendar made for the default locale. If ICU cannot create it, calendar_ is null
 * and every query answers false or nullopt. Each query moves the calendar to the asked time, which
 * changes it, so one instance must not be shared across threads at once.
 */
#include "platform/foundation/Calendar.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>

namespace {

UDate toUDate(const QDateTime& date) {
    // UDate counts milliseconds since the epoch, the same scale Qt uses.
    return static_cast<UDate>(date.toMSecsSinceEpoch());
}

}  // namespace

Calendar::Calendar(std::unique_ptr<icu::Calendar> calendar) : calendar_(std::move(calendar)) {}
Calendar::Calendar(Calendar&&) noexcept = default;
Calendar& Calendar::operator=(Calendar&&) noexcept = default;
Calendar::~Calendar() = default;

Calendar Calendar::currentCalendar() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(icu::Locale::getDefault(), status));
    if (U_FAILURE(status)) calendar.reset();
    return Calendar(std::move(calendar));
}

bool Calendar::isDateInSameDayAsDate(const QDateTime& date, const QDateTime& other) const {
    if (!calendar_ || !date.isValid() || !other.isValid()) return false;
    // Two dates share a day when era, extended year and day of year all match in the calendar's
    // own time zone.
    const UCalendarDateFields fields[] = {UCAL_ERA, UCAL_EXTENDED_YEAR, UCAL_DAY_OF_YEAR};
    UErrorCode status = U_ZERO_ERROR;
    int32_t first[3];
    calendar_->setTime(toUDate(date), status);
    for (int i = 0; i < 3; ++i) first[i] = calendar_->get(fields[i], status);
    calendar_->setTime(toUDate(other), status);
    bool same = true;
    for (int i = 0; i < 3; ++i) same = same && calendar_->get(fields[i], status) == first[i];
    // ICU calls leave a failed status set, so any error along the way makes the answer false.
    return U_SUCCESS(status) && same;
}

bool Calendar::isDateInToday(const QDateTime& date, const QDateTime& now) const {
    return isDateInSameDayAsDate(date, now);
}

bool Calendar::isDateInYesterday(const QDateTime& date, const QDateTime& now) const {
    if (!calendar_ || !now.isValid()) return false;
    UErrorCode status = U_ZERO_ERROR;
    calendar_->setTime(toUDate(now), status);
    // Steps back one calendar day by the calendar's own arithmetic, so March 1 goes to the last
    // day of February.
    calendar_->add(UCAL_DATE, -1, status);
    const UDate yesterday = calendar_->getTime(status);
    if (U_FAILURE(status)) return false;
    return isDateInSameDayAsDate(date, QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(yesterday), Qt::UTC));
}

std::optional<int> Calendar::weekOfYear(const QDateTime& date) const {
    if (!calendar_ || !date.isValid()) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    calendar_->setTime(toUDate(date), status);
    // The week number follows the locale's first weekday and its minimal days of the first week.
    const int32_t week = calendar_->get(UCAL_WEEK_OF_YEAR, status);
    if (U_FAILURE(status)) return std::nullopt;
    return week;
}
