#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// The document picker's own copies of one pick: a private folder in the temporary directory
// (0700, made by mkdtemp, named after the app and this process), each chosen file copied into
// a numbered sub-folder of its own so that two chosen files with the same name both arrive,
// copies readable by the user only (0600). The folder and its copies are removed when the inbox
// is destroyed. Main thread.
class DocumentPickerInbox {
public:
    DocumentPickerInbox();
    ~DocumentPickerInbox();
    DocumentPickerInbox(const DocumentPickerInbox&) = delete;
    DocumentPickerInbox& operator=(const DocumentPickerInbox&) = delete;

    // One URL per chosen file, in order: its copy; or, for a file that could not be copied (it
    // cannot be read, is gone, or is no regular file), the chosen URL itself, so that whoever
    // reads it next meets the failure and reports it. Without an inbox folder every chosen URL
    // comes back as it is.
    QList<QUrl> importFiles(const QList<QUrl>& chosen);

    // The chosen file a live inbox copy was made from; any other URL is its own original.
    static QUrl originalURL(const QUrl& url);

    // Removes the inbox folders of this app that no running process owns any more (left by a
    // run that ended during a pick), and the shared inbox folder of earlier versions.
    static void removeStaleInboxes();

private:
    QString folder_;
    QList<QString> copies_;
};
