#pragma once

#include <QList>

// Cuts items into consecutive groups of `size` elements, in order; the last group holds what is
// left. A size below 1 or an empty list gives no group.
template <typename T>
QList<QList<T>> chunked(const QList<T>& items, qint64 size) {
    QList<QList<T>> groups;
    if (size < 1) return groups;
    for (qint64 start = 0; start < items.size(); start += size) {
        groups.append(items.mid(start, qMin<qint64>(size, items.size() - start)));
    }
    return groups;
}
