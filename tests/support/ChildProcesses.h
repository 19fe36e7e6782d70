#pragma once

// The processes a process started, read from /proc, for tests that stop, signal or wait for
// helper processes from outside.
#include <sys/types.h>
#include <QDir>
#include <QFile>
#include <QList>

namespace ChildProcesses {

// The state letter of the process (R, S, T, Z, ...); 0 when there is no such process.
inline char stateOf(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray text = stat.readAll();
    const qsizetype nameEnd = text.lastIndexOf(')');
    return nameEnd < 0 || nameEnd + 2 >= text.size() ? 0 : text[nameEnd + 2];
}

// Gone, or ended and not reaped yet.
inline bool ended(pid_t pid) {
    const char state = stateOf(pid);
    return state == 0 || state == 'Z' || state == 'X';
}

// The running children of parent whose command name (at most 15 characters) is name.
inline QList<pid_t> of(pid_t parent, const QByteArray& name) {
    QList<pid_t> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        const pid_t pid = pid_t(entry.toInt(&numeric));
        if (!numeric) continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray text = stat.readAll();
        const qsizetype nameStart = text.indexOf('(');
        const qsizetype nameEnd = text.lastIndexOf(')');
        if (nameStart < 0 || nameEnd < nameStart) continue;
        const QList<QByteArray> fields = text.mid(nameEnd + 2).split(' ');
        if (fields.size() < 2 || fields[1].toInt() != parent) continue;
        if (text.mid(nameStart + 1, nameEnd - nameStart - 1) == name.left(15) && !ended(pid)) children << pid;
    }
    return children;
}

}  // namespace ChildProcesses
