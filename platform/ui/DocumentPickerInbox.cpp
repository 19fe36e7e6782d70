/*
 * Copies each picked file into a private per-process folder and records, in a process-wide table,
 * which chosen URL each copy came from. The constructor makes the folder; importFiles fills
 * numbered sub-folders and registers each copy; originalURL looks copies up in the table; the
 * destructor unregisters its copies and deletes the folder. removeStaleInboxes sweeps folders
 * whose name carries the id of a process no longer running.
 */
#include "platform/ui/DocumentPickerInbox.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/URL.h"

namespace {

// Inbox copy path -> the chosen file's URL, for the inboxes alive in this process.
QHash<QString, QUrl>& liveCopies() {
    static QHash<QString, QUrl> copies;
    return copies;
}

QString inboxNamePrefix() {
    return QCoreApplication::applicationName() + QStringLiteral("-Inbox.");
}

// A folder of ours: a real folder (not a link to one) owned by this user.
bool isOwnFolder(const QString& path) {
    struct stat st {};
    // lstat does not follow links, so a link named like an inbox is not a directory here and is
    // left alone.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

bool processIsRunning(pid_t pid) {
    // Signal 0 only tests that the process exists; EPERM means it exists under another user, so it
    // counts as running.
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

DocumentPickerInbox::DocumentPickerInbox() {
    // mkdtemp replaces the six X's, giving names like <app>-Inbox.4242.<six random characters>.
    QByteArray pattern = QFile::encodeName(QDir::tempPath() + QLatin1Char('/') + inboxNamePrefix() +
                                           QString::number(::getpid()) + QStringLiteral(".XXXXXX"));
    // On failure folder_ stays empty and importFiles hands every chosen URL back unchanged.
    if (::mkdtemp(pattern.data())) folder_ = QFile::decodeName(pattern);
}

DocumentPickerInbox::~DocumentPickerInbox() {
    // Unregisters first, so originalURL never maps a path that is about to be deleted.
    for (const QString& copy : std::as_const(copies_)) liveCopies().remove(copy);
    if (!folder_.isEmpty()) QDir(folder_).removeRecursively();
}

QList<QUrl> DocumentPickerInbox::importFiles(const QList<QUrl>& chosen) {
    if (folder_.isEmpty()) return chosen;
    QList<QUrl> handed;
    for (const QUrl& url : chosen) {
        // The sub-folder number is the file's 1-based position in chosen: the third file goes into
        // 3 whether or not the earlier ones were copied.
        const QString slot = folder_ + QLatin1Char('/') + QString::number(handed.size() + 1);
        const QString copy = slot + QLatin1Char('/') + lastPathComponent(url);
        // Only a file is copied: a folder handed on as itself is refused by whoever reads it.
        bool copied = QFileInfo(urlPath(url)).isFile() && ::mkdir(QFile::encodeName(slot).constData(), 0700) == 0;
        if (copied) {
            try {
                FileManager::defaultManager().copyItemAtURL(url, fileURLWithPath(copy));
                ::chmod(QFile::encodeName(copy).constData(), 0600);
            } catch (const FileError&) {
                // The sub-folder stays until the destructor removes the whole inbox.
                copied = false;
            }
        }
        if (!copied) {
            handed.append(url);
            continue;
        }
        copies_.append(copy);
        liveCopies().insert(copy, url);
        handed.append(fileURLWithPath(copy));
    }
    return handed;
}

QUrl DocumentPickerInbox::originalURL(const QUrl& url) {
    // Looked up by path; a URL that is no live copy comes back as it is.
    return liveCopies().value(urlPath(url), url);
}

void DocumentPickerInbox::removeStaleInboxes() {
    const QDir temp(QDir::tempPath());
    const QString prefix = inboxNamePrefix();
    for (const QString& name :
         temp.entryList({prefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        bool isNumber = false;
        // The part after the prefix up to the first dot is the owner's id: 4242.a1B2c3 gives 4242;
        // anything else is skipped.
        const pid_t owner = name.mid(prefix.size()).section(QLatin1Char('.'), 0, 0).toInt(&isNumber);
        const QString path = temp.filePath(name);
        // This process counts as running, so its own live inbox is never removed.
        if (isNumber && owner > 0 && !processIsRunning(owner) && isOwnFolder(path)) QDir(path).removeRecursively();
    }
    // Earlier versions kept every pick in one shared folder.
    const QString shared = temp.filePath(QCoreApplication::applicationName() + QStringLiteral("-Inbox"));
    // Removed only when it is a real folder owned by this user.
    if (isOwnFolder(shared)) QDir(shared).removeRecursively();
}
