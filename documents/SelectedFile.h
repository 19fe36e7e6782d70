#pragma once

#include <QString>
#include <QUrl>

// A file picked for the merge list: its name with extension, and the location of its copy in the
// Documents directory.
struct SelectedFile {
    SelectedFile(const QString& displayName, const QUrl& fileURL) : displayName(displayName), fileURL(fileURL) {}

    QString displayName;
    QUrl fileURL;
};
