#include "platform/foundation/DataWriting.h"

#include <QFileInfo>
#include <QSaveFile>

#include "platform/foundation/FileError.h"

namespace {

FileError writeError(const QString& path, const QString& reason) {
    return FileError(FileError::Code::writeFailed, QStringLiteral("The file \u201C%1\u201D couldn\u2019t be saved: %2.")
                                                       .arg(QFileInfo(path).fileName(), reason));
}

}  // namespace

void writeDataToURL(const QByteArray& data, const QUrl& fileUrl) {
    const QString path = fileUrl.toLocalFile();
    if (!fileUrl.isLocalFile() || path.isEmpty()) throw writeError(fileUrl.toString(), QStringLiteral("not a local file"));
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) throw writeError(path, file.errorString());
    if (file.write(data) != data.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw writeError(path, reason);
    }
    if (!file.commit()) throw writeError(path, file.errorString());
}
