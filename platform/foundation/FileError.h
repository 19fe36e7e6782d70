#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// A failed file-system operation. Thrown by FileManager; localizedDescription() is a sentence
// for people, naming the item and what went wrong.
class FileError : public std::exception {
public:
    enum class Code {
        noSuchFile,    // the item (or a folder on its path) does not exist
        fileExists,    // the target of a move, copy or folder creation already exists
        noPermission,  // the operating system refused access
        invalidName,   // a name that would leave its folder or cannot name a file
        readFailed,
        writeFailed,
    };

    FileError(Code code, const QString& localizedDescription);
    // The error for errno value err while doing action ("removed", "moved", ...) to path.
    static FileError fromErrno(int err, const QString& action, const QString& path);

    Code code() const { return code_; }
    QString localizedDescription() const { return description_; }
    const char* what() const noexcept override { return what_.constData(); }

private:
    Code code_;
    QString description_;
    QByteArray what_;
};
