/*
 * Formats dates through ICU. stringFromDate builds a SimpleDateFormat from the stored pattern and
 * the default locale on every call. dateFormatFromTemplate asks ICU's pattern generator for the
 * locale's best pattern.
 */
#include "platform/foundation/DateFormatter.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <memory>

#include "platform/foundation/IcuText.h"

namespace {

icu::Locale localeNamed(const QString& name) {
    // An empty name selects the process's default locale.
    return name.isEmpty() ? icu::Locale::getDefault() : icu::Locale(name.toUtf8().constData());
}

}  // namespace

QString DateFormatter::stringFromDate(const QDateTime& date) const {
    // An invalid date gives an empty string without calling ICU.
    if (!date.isValid()) return {};
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(toIcu(dateFormat_), icu::Locale::getDefault(), status);
    // A pattern ICU rejects gives an empty string.
    if (U_FAILURE(status)) return {};
    icu::UnicodeString text;
    format.format(static_cast<UDate>(date.toMSecsSinceEpoch()), text);
    return fromIcu(text);
}

QString DateFormatter::dateFormatFromTemplate(const QString& dateTemplate, const QString& localeName) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(localeNamed(localeName), status));
    // Both a failed generator and a failed pattern lookup give an empty string.
    if (U_FAILURE(status)) return {};
    const icu::UnicodeString pattern = generator->getBestPattern(toIcu(dateTemplate), status);
    if (U_FAILURE(status)) return {};
    return fromIcu(pattern);
}
