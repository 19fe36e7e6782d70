#pragma once

#include <QString>
#include <chrono>
#include <cstdio>

#include "platform/foundation/FileError.h"

// When a finished file has to be on disk.
enum class FileDurability {
    // Synced before it takes its name, and its folder after: a file written on its own.
    immediate,
    // Left in the page cache: a batch of files is made durable once at its end with
    // syncFolderToDisk(), instead of one disk flush per file.
    endOfBatch,
};

// Writes a file so that it appears complete under its name or not at all: the bytes go to a
// hidden temporary file in the destination's folder (".tavrick-write-XXXXXX", never listed,
// locked with flock while the writer has it open), which commit() renames over the destination. A kill or crash before the rename leaves at most
// that temporary file; an uncommitted writer removes it when destroyed. A new file gets the
// usual permissions (0666 less the umask), a replaced one keeps its own. Used by one thread;
// not copyable.
class AtomicFileWriter {
public:
    // Creates the temporary file. Throws FileError (writeFailed) naming the destination.
    explicit AtomicFileWriter(const QString& destinationPath);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // The temporary file as a buffered stream for writers that take a FILE* (qpdf); the writer
    // keeps ownership. Valid until commit().
    FILE* stream() const { return stream_; }
    // Where the bytes are until commit(): readable by a check after flush().
    const QString& temporaryPath() const { return temporaryPath_; }

    // Throws FileError (writeFailed) when the bytes cannot be written (a full disk).
    void write(const char* data, qsizetype size);
    // Pushes everything written so far into the temporary file. Throws FileError.
    void flush();
    // Flushes, closes and renames the file to its destination (replacing a file of that name),
    // syncing as durability says. Throws FileError; the temporary file is then removed and the
    // destination is left as it was.
    void commit(FileDurability durability);

    // The file under the stream, and the errno of its first failed write (0: none).
    struct File {
        int fd = -1;
        int error = 0;
    };

private:
    [[noreturn]] void fail(int error);
    // The system's reason of the failed write or flush.
    int writeError() const;

    QString destinationPath_;
    QString temporaryPath_;
    File file_;
    FILE* stream_ = nullptr;
    bool committed_ = false;
};

// The error of a file that could not be saved, for the console: "The file “name” couldn’t be
// saved: reason."
FileError fileSaveError(const QString& path, const QString& reason);

// Makes every file written into folder (and the folder's entries) durable: one syncfs of its
// file system, then an fsync of the folder. Failures are silent: the files are complete either
// way and only their durability across a power loss is at stake. Any thread.
void syncFolderToDisk(const QString& folder);

// Removes the temporary files that writers killed before their commit left in folder and the
// folders below it (hidden ones too): hidden ".tavrick-write-" files that no writer holds any
// more (a writer holds a lock on its file while it lives, which ends with its process) and that
// were not modified for minimumAge (a file just made is not locked yet). Links are not followed;
// failures are silent. Any thread.
void removeAbandonedWrites(const QString& folder, std::chrono::seconds minimumAge);
