#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QUrl>
#include <memory>

#include "documents/File.h"
#include "documents/SortyFileType.h"
#include "platform/foundation/FileManager.h"
#include "platform/pdf/PDFFileProbe.h"

// The document store: the app folder "Tavrick" inside the Documents directory, listings of a
// folder as File records with a first-page JPEG thumbnail per PDF (kept in the folder's hidden
// ".TavrickThumbs"), renames and thumbnail removal. Every listing reads the folder afresh; what is
// known of each document version (page count, the helper's verdict, whether its first page could
// be drawn) is kept in the thumbnail folder too (PDFFileFacts), so that an unchanged document is
// not read again, in this run or a later one. No document is kept open. Each screen makes its own; calls run to their end on the caller's
// thread, and every call but the folder creation may run on any thread.
class LocalFileManager {
public:
    LocalFileManager();
    virtual ~LocalFileManager() = default;

    // Every file-system step goes through it; the default manager unless replaced.
    FileManager* filesManager;

    // The app folder as a directory URL, made on first use (a failure is dropped: later writes
    // into it fail in their tools). Safe on any thread.
    virtual QUrl rootFolderURL() const;

    // The folder's visible entries as whole records (listEntries, then readEntry for each, in
    // order). A folder that cannot be read lists as empty.
    virtual QList<std::shared_ptr<File>> listFiles(const QUrl& folder, SortyFileType sortType) const;

    // The folder's visible entries, sorted, as records whose documents are not read yet
    // (pagesCount empty): reads only the folder and the entries' attributes, and makes the
    // thumbnail folder. A folder that cannot be read lists as empty.
    virtual QList<std::shared_ptr<File>> listEntries(const QUrl& folder, SortyFileType sortType) const;

    // The entry's record with its page count. A PDF ("pdf" extension, exactly) without a thumbnail
    // gets one from the same reading, unless this version of the file is known to give none (its
    // first page gives no picture; a page that was late to draw is drawn again in a later run).
    // A document version read before, in this run or an earlier one, is not read again. Blocks
    // for at most one budgeted reading.
    virtual std::shared_ptr<File> readEntry(const File& entry) const;

    // Makes parent/name (and missing parents); a failure is only printed.
    virtual void createFolder(const QUrl& parent, const QString& name) const;

    // Removes the document's thumbnail. Nothing to remove is no
    // failure; a thumbnail that cannot be removed throws FileError.
    virtual void deleteThumbnail(const QUrl& documentURL) const;

    // Removes the document file through filesManager, then its thumbnail. A file already gone
    // counts as removed; any other failure throws FileError (the thumbnail is then kept).
    virtual void removeDocument(const QUrl& documentURL) const;

    // <document's folder>/.TavrickThumbs/<name without last extension>.jpg; touches no disk.
    virtual QUrl thumbnailURL(const QUrl& documentURL) const;

    // Renders the first page anew into the thumbnail, replacing the old one. Failures are silent
    // (and known, so that listings do not try again while the document is unchanged).
    virtual void generateThumbnail(const QUrl& documentURL) const;

    // Moves the document to <its folder>/<newName>.pdf and removes its old thumbnail. Throws
    // FileError: an empty name, a name that could leave the folder or hide the document
    // (containing "/" or NUL, or starting with ".") or a taken target changes nothing; a
    // thumbnail that exists but cannot be removed throws after the move.
    virtual void renameFile(const QUrl& documentURL, const QString& newName) const;

    // Where a document named fileName can be written in folder without replacing anything:
    // fileName itself when free, else the name with " (2)", " (3)", ... before its extension.
    virtual QUrl freeDestination(const QUrl& folder, const QString& fileName) const;

    // Pixel size of the thumbnails: 120 x 240, or 225 x 450 on the pad idiom.
    static QSize thumbnailSize();

private:
    // Reads the document with its first page and writes the thumbnail when there is one. Gives
    // the reading.
    PDFFileSummary writeThumbnail(const QUrl& documentURL, const QUrl& thumbnail) const;
};
