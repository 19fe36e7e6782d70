/*
 * Converts between local paths and file URLs, with a trailing "/" marking a directory. urlPath is
 * the common normal form, and the other helpers build on it and on fileURLWithPath.
 */
#include "platform/foundation/URL.h"

namespace {

qsizetype extensionDot(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // Examples: ".hidden" has its dot at 0 and "a." has it last, so both give -1, while "a.b.pdf"
    // gives 3.
    if (dot <= 0 || dot == fileName.size() - 1) return -1;
    return dot;
}

}  // namespace

QUrl fileURLWithPath(const QString& path, bool isDirectory) {
    QString p = path;
    if (isDirectory && !p.endsWith(QLatin1Char('/'))) p += QLatin1Char('/');
    return QUrl::fromLocalFile(p);
}

QString urlPath(const QUrl& url) {
    // Strips every trailing slash but keeps the root: "/a/b//" gives "/a/b" and "/" stays "/".
    QString path = url.toLocalFile();
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    return path;
}

bool hasDirectoryPath(const QUrl& url) {
    return url.path().endsWith(QLatin1Char('/'));
}

QUrl appendingPathComponent(const QUrl& url, const QString& component, bool isDirectory) {
    QString base = urlPath(url);
    // Only the root keeps a trailing slash after urlPath, so "/" is not doubled.
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    return fileURLWithPath(base + component, isDirectory);
}

QUrl deletingLastPathComponent(const QUrl& url) {
    const QString path = urlPath(url);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // "/a/b" gives "/a/". "/a" has its slash at 0 and gives "/", and "/" gives "/".
    return fileURLWithPath(slash <= 0 ? QStringLiteral("/") : path.left(slash), true);
}

QString lastPathComponent(const QUrl& url) {
    const QString path = urlPath(url);
    if (path == QLatin1String("/")) return path;
    // With no slash, lastIndexOf returns -1 and the whole path is the name.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString pathExtension(const QString& fileName) {
    const qsizetype dot = extensionDot(fileName);
    return dot < 0 ? QString() : fileName.mid(dot + 1);
}

QString pathExtension(const QUrl& url) {
    return pathExtension(lastPathComponent(url));
}

QString deletingPathExtension(const QString& fileName) {
    const qsizetype dot = extensionDot(fileName);
    return dot < 0 ? fileName : fileName.left(dot);
}

QUrl deletingPathExtension(const QUrl& url) {
    // The result is a file URL: "/d/a.b.pdf" gives "/d/a.b".
    return appendingPathComponent(deletingLastPathComponent(url), deletingPathExtension(lastPathComponent(url)));
}
