#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "documents/DocumentFixtures.h"
#include "documents/LocalFileManager.h"
#include "platform/foundation/URL.h"
#include "platform/pdf/PDFFixtures.h"

// Documents in the app folder for the preview and page-operation tests.
namespace PreviewFixtures {

// A document of text pages "Page 1", "Page 2", ... named name.pdf in the app folder.
inline QUrl document(const QString& name, int pages) {
    const QString path = urlPath(LocalFileManager().rootFolderURL()) + QLatin1Char('/') + name + QStringLiteral(".pdf");
    QStringList texts;
    for (int i = 1; i <= pages; ++i) texts << QStringLiteral("Page %1").arg(i);
    Fixtures::writeBytes(path, pages > 0 ? PDFFixtures::textPDF(texts)
                                         : PDFFixtures::rawPDF({"<< /Type /Catalog /Pages 2 0 R >>",
                                                                "<< /Type /Pages /Kids [] /Count 0 >>"}));
    return QUrl::fromLocalFile(path);
}

inline QStringList texts(const QUrl& url) {
    return PDFFixtures::pageTexts(Fixtures::readBytes(urlPath(url)));
}

inline bool hasThumbnail(const QUrl& url) {
    return QFile::exists(urlPath(LocalFileManager().thumbnailURL(url)));
}

}  // namespace PreviewFixtures
