#pragma once

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QList>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

// The resident memory of this process's children (the helpers) together.
inline std::int64_t childrenResidentBytes() {
    std::int64_t total = 0;
    const QString self = QString::number(getpid());
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        // From the state on: the parent is the 4th field, the resident pages the 24th.
        if (fields.size() < 22 || fields[1] != self.toLatin1()) continue;
        total += fields[21].toLongLong() * sysconf(_SC_PAGESIZE);
    }
    return total;
}

// The resident memory of this process.
inline std::int64_t ownResidentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// Watches, while it lives, the resident memory of this process and its children together, and
// keeps the largest sum seen.
class PeakMemoryWatch {
public:
    PeakMemoryWatch()
        : thread_([this] {
              while (watching_) {
                  const std::int64_t now = ownResidentBytes() + childrenResidentBytes();
                  if (now > peak_) peak_ = now;
                  std::this_thread::sleep_for(std::chrono::milliseconds(2));
              }
          }) {}
    ~PeakMemoryWatch() {
        watching_ = false;
        thread_.join();
    }
    std::int64_t peak() const { return peak_; }

private:
    std::atomic<bool> watching_{true};
    std::atomic<std::int64_t> peak_{0};
    std::thread thread_;
};
