/*
 * Reads the three transfer limits from the bundle's info values on every fromInfo() call and falls
 * back to fixed defaults.
 */
#include "platform/net/HTTPLimits.h"

#include "platform/foundation/Bundle.h"

namespace {

// 1 << 20 is 1,048,576 bytes, and 512 << 20 is 536,870,912.
constexpr qint64 kDefaultReplyBytes = qint64(1) << 20;
constexpr qint64 kDefaultDownloadBytes = qint64(512) << 20;
constexpr double kDefaultDeadlineSeconds = 600;

template <class Number>
Number positiveInfoValue(const char* key, Number fallback) {
    const QVariant value = Bundle::main().objectForInfoDictionaryKey(QString::fromLatin1(key));
    bool ok = false;
    const double number = value.toDouble(&ok);
    // The value is read as a double and then cast, so "2.9" for a byte limit gives 2. "0", "-5" or
    // non-numeric text give the fallback.
    return ok && number > 0 ? Number(number) : fallback;
}

}  // namespace

HTTPLimits HTTPLimits::fromInfo() {
    return HTTPLimits{positiveInfoValue<qint64>("HTTPReplyByteLimit", kDefaultReplyBytes),
                      positiveInfoValue<qint64>("HTTPDownloadByteLimit", kDefaultDownloadBytes),
                      positiveInfoValue<double>("HTTPTransferDeadline", kDefaultDeadlineSeconds)};
}
