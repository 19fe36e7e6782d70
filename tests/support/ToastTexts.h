#pragma once

#include <QString>
#include <algorithm>

#include "platform/ui/Toast.h"

// Whether a toast on screen starts with `opening` and ends with `ending` (a failure text
// followed by the system's reason, say).
inline bool aToastReads(const QString& opening, const QString& ending) {
    const QStringList texts = Toast::visibleTexts();
    return std::any_of(texts.cbegin(), texts.cend(),
                       [&](const QString& text) { return text.startsWith(opening) && text.endsWith(ending); });
}
