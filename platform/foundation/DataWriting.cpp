/*
 * Rejects URLs that are not local, then writes the bytes through one AtomicFileWriter and commits
 * them with the given durability.
 */
#include "platform/foundation/DataWriting.h"

void writeDataToURL(const QByteArray& data, const QUrl& fileUrl, FileDurability durability) {
    const QString path = fileUrl.toLocalFile();
    if (!fileUrl.isLocalFile() || path.isEmpty())
        throw fileSaveError(fileUrl.toString(), QStringLiteral("not a local file"));
    AtomicFileWriter file(path);
    file.write(data.constData(), data.size());
    file.commit(durability);
}
