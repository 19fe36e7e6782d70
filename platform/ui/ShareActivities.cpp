/*
 * Carries out the share sheet's actions on a mixed item list. files, links and texts sort the
 * items by type: a local-file QUrl, any other QUrl, or a QString. The actions are built on these:
 * saving a copy through a save dialog, opening with the desktop's default apps, copying to the
 * clipboard and composing mail. Failures are shown as toasts in the window, and the toast is
 * skipped once that window is gone.
 */
#include "platform/ui/ShareActivities.h"

#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>

#include "platform/ui/MailClient.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UIApplication.h"

namespace {

bool copyFile(const QString& from, const QString& to) {
    // When both names resolve to the same file, the file is left as it is and reported as copied.
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath()) return true;
    QFile source(from);
    QSaveFile target(to);
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so any early
    // return leaves the old target intact.
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly)) return false;
    char buffer[64 * 1024];
    for (qint64 n; (n = source.read(buffer, sizeof buffer)) > 0;) {
        if (target.write(buffer, n) != n) return false;
    }
    // A read error ends the loop just as end of file does (read returns -1), so it is checked
    // before commit.
    return !source.error() && target.commit();
}

QStringList lines(const QVariantList& items) {
    QStringList result;
    for (const QVariant& item : items) {
        if (item.userType() == QMetaType::QUrl) {
            const QUrl url = item.toUrl();
            result.append(url.isLocalFile() ? url.toLocalFile() : url.toString());
        } else {
            result.append(item.toString());
        }
    }
    return result;
}

}  // namespace

namespace ShareActivities {

QList<QUrl> files(const QVariantList& items) {
    QList<QUrl> result;
    for (const QVariant& item : items) {
        // Only QUrl-typed items count; a string holding a URL is a text, not a link.
        if (item.userType() == QMetaType::QUrl && item.toUrl().isLocalFile()) result.append(item.toUrl());
    }
    return result;
}

QList<QUrl> links(const QVariantList& items) {
    QList<QUrl> result;
    for (const QVariant& item : items) {
        if (item.userType() == QMetaType::QUrl && !item.toUrl().isLocalFile()) result.append(item.toUrl());
    }
    return result;
}

QStringList texts(const QVariantList& items) {
    QStringList result;
    for (const QVariant& item : items) {
        if (item.userType() == QMetaType::QString) result.append(item.toString());
    }
    return result;
}

void saveCopy(QWidget* window, const QString& file) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    auto* dialog =
        new QFileDialog(window, QStringLiteral("Save a Copy"), folder + QLatin1Char('/') + QFileInfo(file).fileName());
    dialog->setObjectName(QStringLiteral("saveCopyDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog is non-modal, so the window may be gone by the time a file is chosen; the
    // QPointer then skips the toast.
    QPointer<QWidget> toastWindow = window;
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [file, toastWindow](const QString& target) {
        if (!copyFile(file, target) && toastWindow)
            Toast::show(toastWindow, QStringLiteral("The copy could not be saved."));
    });
    dialog->open();
}

void openWithDefaultApps(QWidget* window, const QVariantList& items) {
    QPointer<QWidget> toastWindow = window;
    // Files come first, then links. Each is opened on its own, and each one that fails shows its
    // own toast.
    for (const QUrl& url : files(items) + links(items)) {
        UIApplication::shared().openURL(url, [toastWindow](bool opened) {
            if (!opened && toastWindow) Toast::show(toastWindow, QStringLiteral("No application could open it."));
        });
    }
}

void copyToClipboard(const QVariantList& items) {
    auto* data = new QMimeData;
    data->setText(lines(items).join(QLatin1Char('\n')));
    // Files go on the clipboard both as text lines and as URLs, so a paste target can take either.
    if (!files(items).isEmpty()) data->setUrls(files(items));
    QGuiApplication::clipboard()->setMimeData(data);
}

void email(QWidget* window, const QVariantList& items) {
    QStringList attachments;
    QStringList names;
    for (const QUrl& file : files(items)) {
        attachments.append(file.toLocalFile());
        // The subject lists the attached file names, as in "a.pdf, b.png". In the body, links come
        // before texts, one per line.
        names.append(QFileInfo(file.toLocalFile()).fileName());
    }
    QStringList body;
    for (const QUrl& link : links(items)) body.append(link.toString());
    body += texts(items);
    if (!MailClient::compose({}, names.join(QStringLiteral(", ")), body.join(QLatin1Char('\n')), attachments) &&
        window) {
        Toast::show(window, QStringLiteral("No mail app could be opened."));
    }
}

}  // namespace ShareActivities
