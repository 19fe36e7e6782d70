#pragma once

#include <QString>
#include <QUrl>
#include <QVariantList>

class QWidget;

// What the share sheet can do with its items. Items are local file URLs, other URLs (links)
// and texts (QString).
namespace ShareActivities {

QList<QUrl> files(const QVariantList& items);
QList<QUrl> links(const QVariantList& items);
QStringList texts(const QVariantList& items);

// Asks where to save a copy of file (a non-native, non-modal save dialog over window) and
// copies it there, atomically. A failure is shown as a toast in window.
void saveCopy(QWidget* window, const QString& file);
// Hands each file and link to the desktop's default application.
void openWithDefaultApps(QWidget* window, const QVariantList& items);
// Puts the items on the clipboard: paths, links and texts, one per line (files also as URLs).
void copyToClipboard(const QVariantList& items);
// A new message in the user's mail client with the files attached and links and texts as body.
void email(QWidget* window, const QVariantList& items);

}  // namespace ShareActivities
