#include "platform/pdf/PDFFileFacts.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QHash>
#include <QPair>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <mutex>

#include "platform/foundation/AtomicFileWriter.h"
#include "platform/pdf/PDFSummaryNames.h"

namespace {

const QByteArray lineMark = "v1";
// Notes larger than this are no notes of ours: they are read no further (and written afresh).
constexpr qint64 maximumNotesBytes = 64 << 20;
// Read at once while loading: the notes are never held whole.
constexpr qint64 notesChunkBytes = 1 << 20;
// Versions a folder keeps in memory at most; past that its table starts afresh from the disk.
constexpr qsizetype maximumVersions = 200000;

using FileKey = QPair<std::uint64_t, std::uint64_t>;  // device and inode

struct FolderFacts {
    bool loaded = false;
    QHash<PDFFileIdentity, PDFFileSummary> known;
    // The version last noted of each file (device and inode): a file has one version at a time,
    // so a newer one supersedes the older.
    QHash<FileKey, PDFFileIdentity> latest;

    void insert(const PDFFileIdentity& identity, const PDFFileSummary& facts) {
        PDFFileIdentity& current = latest[{identity.device, identity.inode}];
        if (current != identity) known.remove(current);
        current = identity;
        known.insert(identity, facts);
    }
};

std::mutex factsMutex;
QString notesFolderName;
QHash<QString, FolderFacts>& folders() {
    static QHash<QString, FolderFacts> table;
    return table;
}

// What a later run may rely on: a late first page is tried again then.
PDFFileSummary lasting(const PDFFileSummary& facts) {
    PDFFileSummary kept;
    kept.status = facts.status;
    kept.pageCount = facts.pageCount;
    kept.firstPage =
        facts.firstPage == PDFFileSummary::FirstPage::late ? PDFFileSummary::FirstPage::notTried : facts.firstPage;
    kept.reading = facts.reading;
    return kept;
}

// A line is "v1 DEVICE INODE SIZE MODIFIED CHANGED STATUS PAGES FIRSTPAGE", and " counted" at its
// end for a version only counted: lines without it (all lines of earlier notes) stand for checked
// versions, and a reader that knows no counting skips the counted lines, so never opens unchecked.

QByteArray lineOf(const PDFFileIdentity& identity, const PDFFileSummary& facts) {
    const PDFFileSummary kept = lasting(facts);
    return lineMark + ' ' + QByteArray::number(qulonglong(identity.device)) + ' ' +
           QByteArray::number(qulonglong(identity.inode)) + ' ' + QByteArray::number(qlonglong(identity.size)) + ' ' +
           QByteArray::number(qlonglong(identity.modifiedNs)) + ' ' +
           QByteArray::number(qlonglong(identity.changedNs)) + ' ' + PDFSummaryNames::nameOf(kept.status) + ' ' +
           QByteArray::number(kept.pageCount) + ' ' + PDFSummaryNames::nameOf(kept.firstPage) +
           (kept.reading == PDFFileSummary::Reading::counted ? QByteArray(" ") + PDFSummaryNames::nameOf(kept.reading)
                                                             : QByteArray()) +
           '\n';
}

// The fields of a line, one after another, without copying.
class Fields {
public:
    explicit Fields(QByteArrayView line) : line_(line) {}
    QByteArrayView next() {
        if (atEnd()) return {};
        const qsizetype end = line_.indexOf(' ', at_);
        const qsizetype stop = end < 0 ? line_.size() : end;
        const QByteArrayView field = line_.sliced(at_, stop - at_);
        at_ = end < 0 ? line_.size() + 1 : end + 1;
        return field;
    }
    template <typename Number>
    bool next(Number& value) {
        const QByteArrayView field = next();
        const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
        return error == std::errc() && end == field.data() + field.size() && !field.isEmpty();
    }
    bool atEnd() const { return at_ > line_.size(); }

private:
    QByteArrayView line_;
    qsizetype at_ = 0;
};

bool parseLine(QByteArrayView line, PDFFileIdentity& identity, PDFFileSummary& facts) {
    Fields fields(line);
    if (fields.next() != lineMark) return false;
    if (!fields.next(identity.device) || !fields.next(identity.inode) || !fields.next(identity.size) ||
        !fields.next(identity.modifiedNs) || !fields.next(identity.changedNs))
        return false;
    const auto status = PDFSummaryNames::statusNamed(fields.next().toByteArray());
    const bool counted = fields.next(facts.pageCount);
    const auto firstPage = PDFSummaryNames::firstPageNamed(fields.next().toByteArray());
    const auto reading =
        fields.atEnd() ? PDFFileSummary::Reading::checked : PDFSummaryNames::readingNamed(fields.next().toByteArray());
    if (!status || !counted || !firstPage || !reading || facts.pageCount < 0 || !fields.atEnd()) return false;
    facts.status = *status;
    facts.firstPage = *firstPage;
    facts.reading = *reading;
    return true;
}

// The files in the folder now (links followed, as the list follows them).
QSet<FileKey> filesIn(const QString& folderPath) {
    QSet<FileKey> present;
    DIR* folder = ::opendir(QFile::encodeName(folderPath).constData());
    if (!folder) return present;
    while (const dirent* entry = ::readdir(folder)) {
        struct stat status {};
        if (::fstatat(::dirfd(folder), entry->d_name, &status, 0) == 0 && S_ISREG(status.st_mode))
            present.insert({std::uint64_t(status.st_dev), std::uint64_t(status.st_ino)});
    }
    ::closedir(folder);
    return present;
}

// The notes file opened for `flags`, only when it is a regular file: never blocks (a FIFO in its
// place is left alone) and follows no link. -1 otherwise.
int openNotes(const QString& notes, int flags) {
    const int file = ::open(QFile::encodeName(notes).constData(), flags | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file < 0) return -1;
    struct stat status {};
    if (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(file);
        return -1;
    }
    return file;
}

void rewrite(const QString& notes, const FolderFacts& folder) {
    try {
        AtomicFileWriter file(notes);
        for (auto it = folder.known.cbegin(); it != folder.known.cend(); ++it) {
            const QByteArray line = lineOf(it.key(), it.value());
            file.write(line.constData(), line.size());
        }
        // A cache: losing it to a power cut costs a reading of the documents again.
        file.commit(FileDurability::endOfBatch);
    } catch (const FileError&) {
        // The notes stay as they were; the next load tries again.
    }
}

// Reads the notes of the folder, keeping only the latest version of each file still in it: what
// is kept is bounded by the folder, whatever the notes hold. Notes far larger than what is kept
// (superseded versions, files gone, lines cut short or beyond the size read) are written afresh.
void load(const QString& folderPath, FolderFacts& folder) {
    folder.loaded = true;
    if (notesFolderName.isEmpty()) return;
    const QString notes = PDFFileFacts::notesFileOf(folderPath);
    const int file = openNotes(notes, O_RDONLY);
    if (file < 0) return;
    const QSet<FileKey> present = filesIn(folderPath);
    QByteArray text;
    qint64 readBytes = 0;
    qsizetype lines = 0;
    bool whole = false;
    for (;;) {
        const qsizetype kept = text.size();
        const qint64 wanted = std::min(notesChunkBytes, maximumNotesBytes - readBytes);
        if (wanted <= 0) break;
        text.resize(kept + wanted);
        const ssize_t got = ::read(file, text.data() + kept, size_t(wanted));
        if (got < 0 && errno == EINTR) {
            text.resize(kept);
            continue;
        }
        text.resize(kept + std::max<ssize_t>(got, 0));
        if (got <= 0) {
            whole = got == 0;
            break;
        }
        readBytes += got;
        qsizetype start = 0;
        for (qsizetype end; (end = text.indexOf('\n', start)) >= 0; start = end + 1) {
            PDFFileIdentity identity;
            PDFFileSummary facts;
            if (parseLine(QByteArrayView(text).sliced(start, end - start), identity, facts) &&
                present.contains({identity.device, identity.inode}))
                folder.insert(identity, facts);
            ++lines;
        }
        text.remove(0, start);  // a line not ended yet waits for the next piece
    }
    ::close(file);
    // A rest without its line feed is a line cut short by a write that did not end.
    if (!whole || !text.isEmpty() || lines > 2 * folder.known.size() + 256) rewrite(notes, folder);
}

void append(const QString& folderPath, const QByteArray& line) {
    if (notesFolderName.isEmpty()) return;
    // Only where the product made its notes folder: a document elsewhere leaves nothing on disk.
    const int file = openNotes(PDFFileFacts::notesFileOf(folderPath), O_WRONLY | O_APPEND | O_CREAT);
    if (file < 0) return;
    // One write of one short line: runs appending at once do not mix their lines.
    [[maybe_unused]] const auto written = ::write(file, line.constData(), size_t(line.size()));
    ::close(file);
}

QString folderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

FolderFacts& loadedFolder(const QString& folderPath) {
    FolderFacts& folder = folders()[folderPath];
    if (!folder.loaded) load(folderPath, folder);
    return folder;
}

}  // namespace

namespace PDFFileFacts {

void keepNotesIn(const QString& folderName) {
    std::lock_guard lock(factsMutex);
    if (notesFolderName == folderName) return;
    notesFolderName = folderName;
    folders().clear();
}

QString notesFileOf(const QString& folder) {
    return folder + QLatin1Char('/') + notesFolderName + QStringLiteral("/.facts");
}

void preload(const QString& folder) {
    std::lock_guard lock(factsMutex);
    loadedFolder(folder);
}

std::optional<PDFFileSummary> find(const QString& path, const PDFFileIdentity& identity) {
    std::lock_guard lock(factsMutex);
    const FolderFacts& folder = loadedFolder(folderOf(path));
    const auto found = folder.known.constFind(identity);
    if (found == folder.known.cend()) return std::nullopt;
    return *found;
}

void remember(const QString& path, const PDFFileIdentity& identity, const PDFFileSummary& facts) {
    PDFFileSummary kept = facts;
    kept.thumbnail = QImage();
    const QString folderPath = folderOf(path);
    std::lock_guard lock(factsMutex);
    FolderFacts& folder = loadedFolder(folderPath);
    const auto before = folder.known.constFind(identity);
    if (before != folder.known.cend()) {
        // A checked version stays checked (a list's counting may end after an open's check).
        if (before->reading == PDFFileSummary::Reading::checked && kept.reading == PDFFileSummary::Reading::counted)
            return;
        // A first page too large to draw at the list's size stays so: a check draws one pixel.
        if (before->firstPage == PDFFileSummary::FirstPage::tooLarge && kept.status == PDFFileSummary::Status::readable)
            kept.firstPage = PDFFileSummary::FirstPage::tooLarge;
    }
    const bool noted = before != folder.known.cend() && lineOf(identity, *before) == lineOf(identity, kept);
    if (folder.known.size() >= maximumVersions) {
        folder.known.clear();
        folder.latest.clear();
    }
    folder.insert(identity, kept);
    if (!noted) append(folderPath, lineOf(identity, kept));
}

void forgetAll() {
    std::lock_guard lock(factsMutex);
    folders().clear();
}

}  // namespace PDFFileFacts
