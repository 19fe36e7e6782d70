#pragma once

// What other programs do to a file this app has open: copy over it in place, put its times
// back, give it a further name, save a new version by renaming it over the old one.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QSaveFile>
#include <QtTest>

namespace OtherPrograms {

// Writes bytes over the file in place (same inode), as `cp` onto an existing file does.
inline void overwriteInPlace(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The same, then the access and modification times put back as they were.
inline void overwriteInPlaceKeepingTimes(const QString& path, const QByteArray& bytes) {
    struct stat before {};
    const QByteArray encoded = QFile::encodeName(path);
    QVERIFY(::stat(encoded.constData(), &before) == 0);
    overwriteInPlace(path, bytes);
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    QVERIFY(::utimensat(AT_FDCWD, encoded.constData(), times, 0) == 0);
}

// Gives the file a further name (a hard link), replacing whatever had that name.
inline void addName(const QString& path, const QString& name) {
    QFile::remove(name);
    QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(name).constData()) == 0);
}

// A new file renamed over the old one, as most programs save.
inline void saveByRename(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    QVERIFY(file.commit());
}

}  // namespace OtherPrograms
