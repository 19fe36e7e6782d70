#pragma once

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QTest>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/URL.h"

// Small files for the document tests, made on the spot.
namespace Fixtures {

inline void writePdf(const QString& path, int pages) {
    QPdfWriter writer(path);
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int i = 0; i < pages; ++i) {
        if (i > 0) writer.newPage();
        painter.drawText(72, 72, QStringLiteral("Page %1").arg(i + 1));
    }
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The visible names in a folder, sorted.
inline QStringList namesIn(const QString& folder, QDir::Filters extra = {}) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | extra, QDir::Name);
}

// The default file manager, except that removing a path ending in `refusedSuffix` fails the
// way a protected item does (tests run as root, where permissions refuse nothing).
class RefusingFileManager : public FileManager {
public:
    explicit RefusingFileManager(QString refusedSuffix) : refused_(std::move(refusedSuffix)) {}
    void removeItemAtURL(const QUrl& url) const override {
        if (urlPath(url).endsWith(refused_) && fileExistsAtPath(urlPath(url))) {
            throw FileError(FileError::Code::noPermission, QStringLiteral("The item can\u2019t be removed."));
        }
        FileManager::removeItemAtURL(url);
    }

private:
    QString refused_;
};

}  // namespace Fixtures
