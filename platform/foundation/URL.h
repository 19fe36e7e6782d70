#pragma once

#include <QString>
#include <QUrl>

// Helpers for file URLs, in the shapes the screens use. A directory URL is a file URL whose
// path ends in "/"; path components are never percent-encoded here (QUrl keeps paths decoded).

// A file URL for a local path; isDirectory adds the trailing "/".
QUrl fileURLWithPath(const QString& path, bool isDirectory = false);

// The local path without a trailing "/" (except for the root itself).
QString urlPath(const QUrl& url);

bool hasDirectoryPath(const QUrl& url);

// url plus one component; isDirectory makes the result a directory URL.
QUrl appendingPathComponent(const QUrl& url, const QString& component, bool isDirectory = false);

QUrl deletingLastPathComponent(const QUrl& url);

// The last path component: "Report.pdf", a folder "Scans" (no trailing "/").
QString lastPathComponent(const QUrl& url);

// The part after the last "." of the last component, without the dot; empty when the name has
// no dot, starts with its only dot (".hidden") or ends in a dot.
QString pathExtension(const QString& fileName);
QString pathExtension(const QUrl& url);

// The name without its path extension ("a.b.pdf" gives "a.b").
QString deletingPathExtension(const QString& fileName);
QUrl deletingPathExtension(const QUrl& url);
