#pragma once

#include <QDateTime>
#include <memory>
#include <optional>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

// The user's calendar (from the user's locale, e.g. "th_TH@calendar=buddhist", and the current
// time zone) for day and week questions about dates. Each instance is used by one thread at a
// time; currentCalendar() makes a new one per call, so any thread may ask.
class Calendar {
public:
    static Calendar currentCalendar();
    Calendar(Calendar&&) noexcept;
    Calendar& operator=(Calendar&&) noexcept;
    ~Calendar();

    bool isDateInSameDayAsDate(const QDateTime& date, const QDateTime& other) const;
    // now is the moment the question is asked; tests pass a fixed one.
    bool isDateInToday(const QDateTime& date, const QDateTime& now = QDateTime::currentDateTime()) const;
    bool isDateInYesterday(const QDateTime& date, const QDateTime& now = QDateTime::currentDateTime()) const;
    // The week of the year by the calendar's first weekday and minimal days of the first week;
    // absent when the calendar cannot place the date.
    std::optional<int> weekOfYear(const QDateTime& date) const;

private:
    explicit Calendar(std::unique_ptr<icu::Calendar> calendar);
    std::unique_ptr<icu::Calendar> calendar_;
};
