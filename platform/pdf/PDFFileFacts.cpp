#include "platform/pdf/PDFFileFacts.h"

#include <fcntl.h>
#include <unistd.h>
#include <QFile>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSaveFile>
#include <mutex>

#include "platform/pdf/PDFSummaryNames.h"

namespace {

const QByteArray lineMark = "v1";
// Notes larger than this are no notes of ours: they are read no further.
constexpr qint64 maximumNotesBytes = 64 << 20;
// Versions a folder keeps in memory at most; past that its table starts afresh from the disk.
constexpr qsizetype maximumVersions = 200000;

struct FolderFacts {
    bool loaded = false;
    QHash<PDFFileIdentity, PDFFileSummary> known;
    // The version last noted of each file (device and inode): a file has one version at a time,
    // so a newer one supersedes the older.
    QHash<QPair<std::uint64_t, std::uint64_t>, PDFFileIdentity> latest;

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
    return kept;
}

QByteArray lineOf(const PDFFileIdentity& identity, const PDFFileSummary& facts) {
    const PDFFileSummary kept = lasting(facts);
    return lineMark + ' ' + QByteArray::number(qulonglong(identity.device)) + ' ' +
           QByteArray::number(qulonglong(identity.inode)) + ' ' + QByteArray::number(qlonglong(identity.size)) + ' ' +
           QByteArray::number(qlonglong(identity.modifiedNs)) + ' ' +
           QByteArray::number(qlonglong(identity.changedNs)) + ' ' + PDFSummaryNames::nameOf(kept.status) + ' ' +
           QByteArray::number(kept.pageCount) + ' ' + PDFSummaryNames::nameOf(kept.firstPage) + '\n';
}

bool parseLine(const QByteArray& line, PDFFileIdentity& identity, PDFFileSummary& facts) {
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() != 9 || fields[0] != lineMark) return false;
    bool ok[6] = {};
    identity.device = fields[1].toULongLong(&ok[0]);
    identity.inode = fields[2].toULongLong(&ok[1]);
    identity.size = fields[3].toLongLong(&ok[2]);
    identity.modifiedNs = fields[4].toLongLong(&ok[3]);
    identity.changedNs = fields[5].toLongLong(&ok[4]);
    facts.pageCount = fields[7].toInt(&ok[5]);
    const auto status = PDFSummaryNames::statusNamed(fields[6]);
    const auto firstPage = PDFSummaryNames::firstPageNamed(fields[8]);
    for (bool read : ok)
        if (!read) return false;
    if (!status || !firstPage || facts.pageCount < 0) return false;
    facts.status = *status;
    facts.firstPage = *firstPage;
    return true;
}

void rewrite(const QString& notes, const FolderFacts& folder) {
    QSaveFile file(notes);
    if (!file.open(QIODevice::WriteOnly)) return;
    for (auto it = folder.known.cbegin(); it != folder.known.cend(); ++it) file.write(lineOf(it.key(), it.value()));
    file.commit();
}

void load(const QString& folderPath, FolderFacts& folder) {
    folder.loaded = true;
    if (notesFolderName.isEmpty()) return;
    const QString notes = PDFFileFacts::notesFileOf(folderPath);
    QFile file(notes);
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray text = file.read(maximumNotesBytes);
    qsizetype lines = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0) break;  // a line cut short by a write that did not end
        PDFFileIdentity identity;
        PDFFileSummary facts;
        if (parseLine(text.sliced(start, end - start), identity, facts)) folder.insert(identity, facts);
        ++lines;
        start = end + 1;
    }
    // Superseded versions (and versions answered twice) pile up; a folder read with more such
    // lines than current ones is written afresh.
    if (lines > 2 * folder.known.size() + 256 || start < text.size()) rewrite(notes, folder);
}

void append(const QString& folderPath, const QByteArray& line) {
    if (notesFolderName.isEmpty()) return;
    const QByteArray notes = PDFFileFacts::notesFileOf(folderPath).toLocal8Bit();
    // Only where the product made its notes folder: a document elsewhere leaves nothing on disk.
    const int file = ::open(notes.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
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
