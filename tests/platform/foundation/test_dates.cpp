/*
 * Tests DateFormatter with a fixed pattern and with a locale-chosen pattern built from a template.
 * It also tests Calendar's today and yesterday checks against an explicit "now", and its week
 * numbering. Every date is built in local time through the at helper.
 */
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "support/TestMain.h"

namespace {
// The time defaults to noon, so a date given without a time lies well away from midnight.
QDateTime at(int y, int m, int d, int h = 12, int min = 0, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}
}  // namespace

class DatesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fixedPatternFormatsLocalTime() {
        DateFormatter formatter(QStringLiteral("dd:MM:yyyy HH:mm:ss"));
        QCOMPARE(formatter.stringFromDate(at(2024, 3, 5, 14, 7, 9)), QStringLiteral("05:03:2024 14:07:09"));
        // An invalid QDateTime formats to an empty string rather than to a partial text.
        QCOMPARE(formatter.stringFromDate(QDateTime()), QString());
    }

    void bestPatternForATemplateFollowsTheLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("en_US") << "en_US"
                               << "Mar 5, 2024, 14:07:09";
        QTest::newRow("de_DE") << "de_DE"
                               << "5. März 2024, 14:07:09";
    }
    void bestPatternForATemplateFollowsTheLocale() {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        // Whatever the locale, the chosen pattern must hold HH:mm:ss, which means 24-hour time
        // with seconds.
        const QString pattern = DateFormatter::dateFormatFromTemplate("y-MMM-d - H'-'ms", locale);
        QVERIFY(pattern.contains("HH:mm:ss"));
        // Formatting happens in the user's locale (en_US here); check the German pattern's order.
        if (locale == "en_US")
            QCOMPARE(DateFormatter(pattern).stringFromDate(at(2024, 3, 5, 14, 7, 9)), text);
        else
            QVERIFY(pattern.indexOf('d') < pattern.indexOf("MMM"));
    }

    void dayQuestionsAroundMidnight_data() {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("today");
        QTest::addColumn<bool>("yesterday");
        // Each row passes its own "now", so the answers do not depend on the machine's clock.
        // Times one second or one minute either side of midnight show that calendar days are
        // compared, not 24-hour spans.
        QTest::newRow("first second of today") << at(2024, 3, 7, 0, 0, 1) << at(2024, 3, 7, 23, 59) << true << false;
        QTest::newRow("last minute of yesterday") << at(2024, 3, 6, 23, 59) << at(2024, 3, 7, 0, 0, 1) << false << true;
        QTest::newRow("two days ago") << at(2024, 3, 5, 23, 59) << at(2024, 3, 7, 0, 1) << false << false;
        // Yesterday also holds across a year boundary, from 31 December 2023 to 1 January 2024.
        QTest::newRow("over new year") << at(2023, 12, 31, 22) << at(2024, 1, 1, 1) << false << true;
        QTest::newRow("tomorrow") << at(2024, 3, 8, 0, 0, 1) << at(2024, 3, 7, 23) << false << false;
    }
    void dayQuestionsAroundMidnight() {
        QFETCH(QDateTime, date);
        QFETCH(QDateTime, now);
        QFETCH(bool, today);
        QFETCH(bool, yesterday);
        const Calendar calendar = Calendar::currentCalendar();
        QCOMPARE(calendar.isDateInToday(date, now), today);
        QCOMPARE(calendar.isDateInYesterday(date, now), yesterday);
    }

    void weeksStartOnTheLocalesFirstDay() {
        // en_US weeks run Sunday to Saturday; the week holding 1 January is week 1.
        const Calendar calendar = Calendar::currentCalendar();
        QCOMPARE(calendar.weekOfYear(at(2024, 3, 9)), calendar.weekOfYear(at(2024, 3, 3)));  // Sat, Sun before
        // 10 March 2024 is a Sunday, so it opens a new week.
        QVERIFY(calendar.weekOfYear(at(2024, 3, 10)) != calendar.weekOfYear(at(2024, 3, 9)));
        // 31 December 2023 is a Sunday and starts the week that holds Monday 1 January 2024, so it
        // falls in week 1 of the next year.
        QCOMPARE(calendar.weekOfYear(at(2023, 12, 31)), std::optional<int>(1));
        // An invalid date has no week.
        QCOMPARE(calendar.weekOfYear(QDateTime()), std::nullopt);
    }
};

TAVRICK_TEST_MAIN(DatesTest)
#include "test_dates.moc"
