#pragma once

#include <QDateTime>
#include <QString>

// Formats dates with a pattern ("dd:MM:yyyy HH:mm:ss", ICU/Unicode pattern letters) in the user's
// locale, calendar and time zone. Keeps no shared state: make one per use on any thread.
class DateFormatter {
public:
    DateFormatter() = default;
    explicit DateFormatter(const QString& dateFormat) : dateFormat_(dateFormat) {}

    QString dateFormat() const { return dateFormat_; }
    void setDateFormat(const QString& format) { dateFormat_ = format; }

    // Empty when the pattern is unusable.
    QString stringFromDate(const QDateTime& date) const;

    // The locale's best pattern for the fields of a template ("y-MMM-d - H'-'ms"): literal
    // text in the template is ignored, the locale decides order, separators and forms. An empty
    // locale name means the user's current locale.
    static QString dateFormatFromTemplate(const QString& dateTemplate, const QString& localeName = {});

private:
    QString dateFormat_;
};
