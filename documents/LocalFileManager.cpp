#include "documents/LocalFileManager.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QtConcurrent>
#include <algorithm>
#include <optional>
#include <vector>

#include "documents/FreeNames.h"
#include "documents/URLFileAttributes.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/URL.h"
#include "platform/pdf/PDFFileFacts.h"
#include "platform/ui/UIDevice.h"

namespace {

const QString kAppFolderName = QStringLiteral("Tavrick");
const QString kThumbnailFolderName = QStringLiteral(".TavrickThumbs");

// Sort key of the name order: the lower-cased, composed name in UTF-8, whose byte order is the
// order of its code points.
QByteArray nameKey(const File& file) {
    return file.displayName.toLower().normalized(QString::NormalizationForm_C).toUtf8();
}

// Sort key of the date order: the creation time at its full precision, then the name, which
// tells apart documents made within the same instant (a batch numbers its documents, and a
// later document of a taken name gets " (2)").
struct CreationKey {
    std::optional<qint64> created;
    QString name;
};

// The creation time the listing read with the entry.
CreationKey creationKey(const File& file) {
    if (!file.fileAttributes) return {std::nullopt, file.displayName};
    return {file.fileAttributes->fileCreationNanoseconds, file.displayName};
}

// A run of digits at index, without its leading zeros; index moves past the run.
QStringView digitRun(const QString& text, qsizetype& index) {
    while (index + 1 < text.size() && text.at(index) == u'0' && text.at(index + 1).isDigit()) ++index;
    const qsizetype start = index;
    while (index < text.size() && text.at(index).isDigit()) ++index;
    return QStringView(text).mid(start, index - start);
}

// Whether name a comes after name b when numbers inside the names count by their value
// ("-10" after "-9", " (2)" after no number), other characters by code point.
bool isLaterName(const QString& a, const QString& b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            const QStringView x = digitRun(a, i);
            const QStringView y = digitRun(b, j);
            if (x.size() != y.size()) return x.size() > y.size();
            if (x != y) return x > y;
            continue;
        }
        if (a.at(i) != b.at(j)) return a.at(i) > b.at(j);
        ++i;
        ++j;
    }
    return i < a.size() && j == b.size();
}

template <typename Key, typename Before>
void stableSortBy(QList<std::shared_ptr<File>>& files, Key key, Before before) {
    using KeyType = decltype(key(*files.front()));
    std::vector<std::pair<KeyType, std::shared_ptr<File>>> keyed;
    keyed.reserve(files.size());
    for (auto& file : files) keyed.emplace_back(key(*file), std::move(file));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [&](const auto& a, const auto& b) { return before(a.first, b.first); });
    for (qsizetype i = 0; i < files.size(); ++i) files[i] = std::move(keyed[i].second);
}

void sortFiles(QList<std::shared_ptr<File>>& files, SortyFileType sortType) {
    if (files.isEmpty()) return;
    switch (sortType) {
    case SortyFileType::name:
        stableSortBy(files, nameKey, [](const QByteArray& a, const QByteArray& b) { return a < b; });
        break;
    case SortyFileType::date:
        // Newest first; an entry whose date cannot be read is ordered before or after nothing.
        stableSortBy(files, creationKey, [](const CreationKey& a, const CreationKey& b) {
            if (!a.created || !b.created) return false;
            return *a.created != *b.created ? *a.created > *b.created : isLaterName(a.name, b.name);
        });
        break;
    }
}

// A name that keeps the document in its folder and in sight: a leading dot would hide it from
// every listing.
bool isNameThatStaysInItsFolder(const QString& name) {
    // An empty name would leave only the extension: a hidden ".pdf".
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0)) &&
           !name.startsWith(QLatin1Char('.'));
}

QByteArray jpegData(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG", 100)) return {};
    return bytes;
}

// Where thumbnailURL puts the thumbnail of the document at path (as urlPath gives it), without
// the cost of building URLs on the way.
QString thumbnailPathOf(const QString& documentPath) {
    const qsizetype slash = documentPath.lastIndexOf(QLatin1Char('/'));
    QString folder = slash <= 0 ? QStringLiteral("/") : documentPath.left(slash);
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    const QString name = documentPath == QLatin1String("/") ? documentPath : documentPath.mid(slash + 1);
    return folder + kThumbnailFolderName + QLatin1Char('/') + deletingPathExtension(name) + QStringLiteral(".jpg");
}

bool existsAsAnything(const FileManager& manager, const QString& path) {
    return manager.fileExistsAtPath(path) || QFileInfo(path).isSymLink();
}

// Earlier versions noted a thumbnail that could not be made in "<name>.failed" beside it; what is
// known of a document is now kept in the notes of PDFFileFacts, so those go, once: a folder whose
// notes exist has none left.
void dropFailureNotes(const QString& folder, const QString& thumbnails) {
    if (QFileInfo::exists(PDFFileFacts::notesFileOf(folder))) return;
    QDir notes(thumbnails);
    for (const QString& name : notes.entryList({QStringLiteral("*.failed")}, QDir::Files | QDir::Hidden))
        notes.remove(name);
}

}  // namespace

LocalFileManager::LocalFileManager() : filesManager(&FileManager::defaultManager()) {
    PDFFileFacts::keepNotesIn(kThumbnailFolderName);
}

QUrl LocalFileManager::rootFolderURL() const {
    const QUrl folder = appendingPathComponent(filesManager->documentDirectoryURL(), kAppFolderName, true);
    if (!filesManager->fileExistsAtPath(urlPath(folder))) {
        try {
            filesManager->createDirectoryAtURL(folder, true);
        } catch (const FileError&) {
            // Writes into the folder fail later, in the tools that attempt them.
        }
    }
    return folder;
}

QList<std::shared_ptr<File>> LocalFileManager::listFiles(const QUrl& folder, SortyFileType sortType) const {
    QList<std::shared_ptr<File>> files = listEntries(folder, sortType);
    for (auto& file : files) file = readEntry(*file);
    return files;
}

QList<std::shared_ptr<File>> LocalFileManager::listEntries(const QUrl& folder, SortyFileType sortType) const {
    // What is known of the documents is read meanwhile, for the readEntry calls that follow.
    DispatchQueue::global().async([path = urlPath(folder)] { PDFFileFacts::preload(path); });
    QList<QUrl> entries;
    try {
        entries = filesManager->contentsOfDirectoryAtURL(folder, FileManager::skipsHiddenFiles);
    } catch (const FileError&) {
        return {};
    }
    // Each entry's attributes and date label are read on several threads: a large folder lists
    // in a fraction of the time.
    const QDateTime now = QDateTime::currentDateTime();
    const QList<std::shared_ptr<File>> read =
        QtConcurrent::blockingMapped(entries, [now](const QUrl& entry) { return File::unread(entry, now); });
    QList<std::shared_ptr<File>> files;
    files.reserve(read.size());
    for (const std::shared_ptr<File>& file : read)
        if (!file->displayName.isEmpty()) files.append(file);
    if (!entries.isEmpty()) {
        createFolder(folder, kThumbnailFolderName);
        const QString folderPath = urlPath(folder);
        dropFailureNotes(folderPath, urlPath(appendingPathComponent(folder, kThumbnailFolderName, true)));
    }
    sortFiles(files, sortType);
    return files;
}

std::shared_ptr<File> LocalFileManager::readEntry(const File& entry) const {
    const std::optional<FileAttributes>& attributes = entry.fileAttributes;
    if (!attributes || attributes->fileType == FileType::directory) return entry.withPages(PDFFileSummary{});
    if (entry.fileExtension == QLatin1String("pdf")) {
        const QString thumbnail = thumbnailPathOf(urlPath(entry.fileURL));
        if (!filesManager->fileExistsAtPath(thumbnail))
            return entry.withPages(writeThumbnail(entry.fileURL, fileURLWithPath(thumbnail)));
    }
    return entry.withPages(readPageCount(entry));
}

void LocalFileManager::createFolder(const QUrl& parent, const QString& name) const {
    try {
        filesManager->createDirectoryAtURL(appendingPathComponent(parent, name, true), true);
    } catch (const FileError& error) {
        Console::print(QStringLiteral("Cannot create folder at path, error = ") + error.localizedDescription());
    }
}

void LocalFileManager::deleteThumbnail(const QUrl& documentURL) const {
    try {
        filesManager->removeItemAtURL(thumbnailURL(documentURL));
    } catch (const FileError& error) {
        if (error.code() != FileError::Code::noSuchFile) throw;
    }
}

void LocalFileManager::removeDocument(const QUrl& documentURL) const {
    try {
        filesManager->removeItemAtURL(documentURL);
    } catch (const FileError& error) {
        // A file that left the folder since it was listed is as good as removed.
        if (error.code() != FileError::Code::noSuchFile) throw;
    }
    deleteThumbnail(documentURL);
}

QUrl LocalFileManager::thumbnailURL(const QUrl& documentURL) const {
    return fileURLWithPath(thumbnailPathOf(urlPath(documentURL)));
}

void LocalFileManager::generateThumbnail(const QUrl& documentURL) const {
    writeThumbnail(documentURL, thumbnailURL(documentURL));
}

void LocalFileManager::renameFile(const QUrl& documentURL, const QString& newName) const {
    if (!isNameThatStaysInItsFolder(newName)) {
        throw FileError(FileError::Code::invalidName,
                        QStringLiteral("\u201C%1\u201D can\u2019t be used as a document name.").arg(newName));
    }
    const QUrl target =
        appendingPathComponent(deletingLastPathComponent(documentURL), newName + QStringLiteral(".pdf"));
    filesManager->moveItemAtURL(documentURL, target);
    deleteThumbnail(documentURL);
}

QUrl LocalFileManager::freeDestination(const QUrl& folder, const QString& fileName) const {
    return appendingPathComponent(folder, firstFreeName(fileName, [&](const QString& name) {
                                      return existsAsAnything(*filesManager,
                                                              urlPath(appendingPathComponent(folder, name)));
                                  }));
}

QSize LocalFileManager::thumbnailSize() {
    const bool pad = UIDevice::currentDevice().userInterfaceIdiom() == UIUserInterfaceIdiom::pad;
    return pad ? QSize(225, 450) : QSize(120, 240);
}

PDFFileSummary LocalFileManager::writeThumbnail(const QUrl& documentURL, const QUrl& thumbnail) const {
    const PDFFileSummary reading = probePDFFile(urlPath(documentURL), thumbnailSize());
    // A document deleted while it was read leaves nothing behind.
    if (!filesManager->fileExistsAtPath(urlPath(documentURL))) return reading;
    const QByteArray jpeg = reading.thumbnail.isNull() ? QByteArray() : jpegData(reading.thumbnail);
    if (!jpeg.isEmpty()) filesManager->createFileAtPath(urlPath(thumbnail), jpeg);
    return reading;
}
