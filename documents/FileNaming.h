#pragma once

#include <QDateTime>
#include <QString>

// Names of the documents the app produces: the localised prefix, a blank, the local time as
// "dd:MM:yyyy HH:mm:ss", then the extension (or "-<index>.pdf"). The names do not look at any
// folder; LocalFileManager::freeDestination() turns one into a name that is free. Safe on any
// thread. now is the moment of naming; tests pass a fixed one.

QString fileNameTimestamp(const QDateTime& now = QDateTime::currentDateTime());

// prefix is looked up in the localisation table; fileExtension comes with its dot (".pdf").
QString fileName(const QString& prefix, const QString& fileExtension,
                 const QDateTime& now = QDateTime::currentDateTime());

// "PDF <timestamp>.pdf"
QString pdfFileName(const QDateTime& now = QDateTime::currentDateTime());

// "PDF <timestamp>-<index>.pdf"
QString pdfFileName(int index, const QDateTime& now = QDateTime::currentDateTime());
