#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "platform/foundation/FileManager.h"

// The date label of a listed document: "Today", "Yesterday", "This week" (shown as they are,
// not localised) or the date in the locale's pattern for templateFormatted(). Empty without a
// creation date. now is the moment of asking; tests pass a fixed one.
QString creationDateLabel(const std::optional<FileAttributes>& attributes,
                          const QDateTime& now = QDateTime::currentDateTime());

// True when both dates carry the same week of the year in the user's calendar and lie less
// than seven days apart (the year is not compared).
bool isInSameWeek(const QDateTime& date, const QDateTime& other);

// The date in the current locale's best pattern for "y-MMM-d - H'-'ms".
QString templateFormatted(const QDateTime& date);
