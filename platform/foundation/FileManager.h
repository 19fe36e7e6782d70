#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

#include "platform/foundation/FileError.h"

enum class FileType { regular, directory, symbolicLink, other };

// What attributesOfItemAtPath() reports about one item (a symbolic link itself, not its
// target).
struct FileAttributes {
    // When the item was made: its birth time where the file system records one, else its
    // last modification time. Absent only in attributes built by hand.
    std::optional<QDateTime> fileCreationDate;
    // The same moment at the file system's full precision, in nanoseconds since the epoch
    // (fileCreationDate keeps milliseconds). Absent only in attributes built by hand.
    std::optional<qint64> fileCreationNanoseconds;
    QDateTime fileModificationDate;
    qint64 fileSize = 0;
    FileType fileType = FileType::other;
};

// The file system, in the operations the app needs. The default manager keeps no state, so it
// may be used from any thread. Operations documented as throwing throw FileError and leave
// nothing half done. The methods are virtual so a test can stand in a manager that fails.
class FileManager {
public:
    enum DirectoryEnumerationOption { noOptions = 0, skipsHiddenFiles = 1 };

    static FileManager& defaultManager();
    virtual ~FileManager() = default;

    // The app's private Documents directory, <app data folder>/Documents, as a directory URL;
    // made if it does not exist yet.
    virtual QUrl documentDirectoryURL() const;

    // True when something exists at path (a symbolic link counts by its target).
    virtual bool fileExistsAtPath(const QString& path) const;

    // Throws. With intermediates, missing parents are made and an existing folder is fine;
    // without, the parent must exist and the folder must not.
    virtual void createDirectoryAtURL(const QUrl& url, bool withIntermediateDirectories) const;

    // The entries of a folder in the order the file system gives them; folders come back as
    // directory URLs. skipsHiddenFiles leaves out names starting with ".". Throws.
    virtual QList<QUrl> contentsOfDirectoryAtURL(const QUrl& url, int options = noOptions) const;

    // Throws.
    virtual FileAttributes attributesOfItemAtPath(const QString& path) const;

    // Renames src to dst; refuses (FileError::fileExists) when dst exists. Across file systems
    // the item is copied, then the original removed. Throws.
    virtual void moveItemAtURL(const QUrl& src, const QUrl& dst) const;

    // Copies a file (or a folder with its contents) to dst, which must not exist. A file appears
    // at dst complete or not at all. An item that is neither (a FIFO, a device, a dangling link)
    // is refused at once, never waited on. Throws.
    virtual void copyItemAtURL(const QUrl& src, const QUrl& dst) const;

    // Removes a file, a link or a folder with its contents. A missing item is an error
    // (FileError::noSuchFile). Throws.
    virtual void removeItemAtURL(const QUrl& url) const;
    void removeItemAtPath(const QString& path) const;

    // Writes contents to path atomically, replacing what was there. False on failure.
    virtual bool createFileAtPath(const QString& path, const QByteArray& contents) const;

protected:
    FileManager() = default;
};
