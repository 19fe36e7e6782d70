#pragma once

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTest>

// Picks that cannot be read by the time they are copied, made on the spot. Each kind is real
// when the tests run as root too, except "no permission", which root reads anyway.
namespace UnreadableFile {

// The column "kind" and a row per kind of unreadable pick.
inline void addRows() {
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"vanished", "dangling link", "fifo", "folder", "no permission"})
        QTest::newRow(kind) << kind;
}

// Makes path unreadable in that way (a vanished file is simply not made). False when this user
// cannot be refused (root and "no permission"): skip the row then.
inline bool make(const QString& kind, const QString& path) {
    if (kind == "dangling link") return QFile::link(path + ".gone", path);
    if (kind == "fifo") return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (kind == "folder") {
        QFile inner(path + "/inner.pdf");
        return QDir().mkpath(path) && inner.open(QIODevice::WriteOnly) && inner.write("%PDF-1.4") > 0;
    }
    if (kind == "no permission") {
        if (::geteuid() == 0) return false;
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("%PDF-1.4") > 0 && file.setPermissions({});
    }
    return true;
}

}  // namespace UnreadableFile
