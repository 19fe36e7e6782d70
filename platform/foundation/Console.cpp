/*
 * Writes each line as UTF-8 plus a newline to standard output and flushes at once. One mutex
 * guards both printing and the listener, so lines never interleave. The listener runs under that
 * lock, so it must not call print.
 */
#include "platform/foundation/Console.h"

#include <QMutex>
#include <cstdio>

namespace Console {
namespace {
QMutex& mutex() {
    static QMutex m;
    return m;
}
Listener& listener() {
    static Listener l;
    return l;
}
}  // namespace

void print(const QString& line) {
    QMutexLocker lock(&mutex());
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    if (listener()) listener()(line);
}

Listener setListener(Listener l) {
    QMutexLocker lock(&mutex());
    Listener previous = std::move(listener());
    listener() = std::move(l);
    return previous;
}

}  // namespace Console
