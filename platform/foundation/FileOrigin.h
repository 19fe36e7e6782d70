#pragma once

#include <QString>
#include <QUrl>

// Where a file was copied from, kept with the file itself as the extended attribute
// "user.xdg.origin.url" (the freedesktop convention), so it travels with renames and goes with
// the file. Any thread.

// Records origin on the file at path. False when the file system keeps no such attributes (the
// file is then simply of unknown origin).
bool setFileOrigin(const QString& path, const QUrl& origin);

// The recorded origin of the file at path (a link is not followed); empty when none is recorded.
QUrl fileOrigin(const QString& path);
