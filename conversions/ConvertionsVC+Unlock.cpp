/*
 * Unlocks a PDF the user picked. A locked copy gets a password prompt that is queued on the main
 * queue. Choosing Unlock reads the prompt's field and runs unlockAndSave off the main thread
 * behind the progress overlay. unlockAndSave opens the bytes with that password and writes a plain
 * copy under a free name in the store's root folder. It removes the picked copy on every path it
 * takes, so only the Cancel action and the "not locked" case leave the removal elsewhere.
 */
#include <QFile>
#include <QPointer>

#include "conversions/ConvertionsVC.h"
#include "documents/FileNaming.h"
#include "documents/PickedFileCopy.h"
#include "pagetools/PDFHelpers.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/URL.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/ui/BehindProgressOverlay.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITextField.h"

namespace {
// The documents tab, where the unlocked copy is listed.
constexpr int kDocumentsTabIndex = 2;

// The picked file's name without leading dots, which would hide the unlocked document from every
// list; a name with nothing left before its extension becomes a dated one.
QString visibleFileName(const QString& name) {
    // Names without a leading dot come back unchanged; for example, "report.pdf" stays as it is.
    if (!name.startsWith(QLatin1Char('.'))) return name;
    // Counts every leading dot; for example, ".report.pdf" gives 1 dot and the rest "report.pdf".
    qsizetype dots = 0;
    while (dots < name.size() && name.at(dots) == QLatin1Char('.')) ++dots;
    const QString rest = name.mid(dots);
    // When the rest has no extension by pathExtension, such as an empty rest from a name made only
    // of dots, the name from pdfFileName() is used instead.
    return pathExtension(rest).isEmpty() ? pdfFileName() : rest;
}
}  // namespace

void ConvertionsVC::unlockPickedPDF(const QUrl& url) {
    // A copy that can't be opened at all counts as "not locked", the same as an open one.
    const std::shared_ptr<PDFDocument> document = PDFDocument::fromURL(url);
    if (document && document->isLocked()) {
        askUnlockPassword(url);
    } else {
        Toast::show(view(), NSLocalizedString(QStringLiteral("File is not locked")), Toast::defaultDuration);
    }
}

void ConvertionsVC::askUnlockPassword(const QUrl& url) {
    auto* alert = UIAlertController::alertControllerWithTitle(NSLocalizedString(QStringLiteral("Enter password")),
                                                              QString(), UIAlertControllerStyle::alert);
    // The field is only configured here; unlockWithEnteredPassword reads it back as the alert's
    // first text field.
    alert->addTextField([](UITextField* field) {
        field->setObjectName(QStringLiteral("passwordField"));
        field->setPlaceholder(NSLocalizedString(QStringLiteral("Password")));
        field->setAccessibleName(field->placeholder());
        field->setSecureTextEntry(true);
    });
    // Both closures can fire after this screen or the alert is destroyed, so they hold guarded
    // pointers and do nothing once either is null.
    const QPointer<ConvertionsVC> self(this);
    const QPointer<UIAlertController> weakAlert(alert);
    const UIAlertActionPtr unlock = alert->addAction(NSLocalizedString(QStringLiteral("Unlock")),
                                                     UIAlertActionStyle::defaultStyle, [self, weakAlert, url]() {
                                                         if (self && weakAlert) {
                                                             self->unlockWithEnteredPassword(weakAlert, url);
                                                         }
                                                     });
    // Cancel deletes the picked copy, so an abandoned unlock leaves no stray file behind.
    alert->addAction(NSLocalizedString(QStringLiteral("Cancel")), UIAlertActionStyle::defaultStyle, [self, url]() {
        if (self) removeFileIfExists(url);
    });
    // Makes Unlock the highlighted default action of the alert.
    alert->setPreferredAction(unlock);
    const QPointer<UIAlertController> queued(alert);
    // Presentation waits for a later turn of the main queue; if the screen is gone by then, the
    // unpresented alert is deleted instead.
    DispatchQueue::main().async([self, queued] {
        if (!queued) return;
        if (self) {
            self->presentViewController(queued, true);
        } else {
            queued->deleteLater();
        }
    });
}

void ConvertionsVC::unlockWithEnteredPassword(UIAlertController* alert, const QUrl& url) {
    const QList<UITextField*> fields = alert->textFields();
    // With no text field the password is empty, and it is still passed on for an open attempt.
    const QString password = fields.isEmpty() ? QString() : fields.first()->text();
    if (!localFileManager) {
        Toast::show(view(), NSLocalizedString(QStringLiteral("Password is wrong")), Toast::defaultDuration);
        return;
    }
    // The store is copied by value into the worker closure, so the worker never reads this
    // screen's member from another thread.
    const LocalFileManager store = *localFileManager;
    runBehindProgressOverlay(
        this, [url, password, store] { return unlockAndSave(url, password, store); },
        [](ConvertionsVC* self, bool unlocked) {
            if (!unlocked) {
                Toast::show(self->view(), NSLocalizedString(QStringLiteral("Password is wrong")),
                            Toast::defaultDuration);
                return;
            }
            Toast::show(self->view(), NSLocalizedString(QStringLiteral("Unlock PDF successfully")),
                        Toast::defaultDuration);
            // Switches to the tab where the new file is listed; nothing happens when the screen
            // has no tab bar controller.
            if (UITabBarController* tabs = self->tabBarController()) tabs->setSelectedIndex(kDocumentsTabIndex);
        });
}

bool ConvertionsVC::unlockAndSave(const QUrl& url, const QString& password, const LocalFileManager& store) {
    QFile source(urlPath(url));
    // An unreadable copy prints only its file name, never the password, and the copy is still
    // removed.
    if (!source.open(QIODevice::ReadOnly)) {
        Console::print(QStringLiteral("The file \u201c%1\u201d couldn\u2019t be opened.").arg(lastPathComponent(url)));
        removeFileIfExists(url);
        return false;
    }
    const QByteArray data = source.readAll();
    source.close();
    // A null document means the password did not open the bytes.
    const std::shared_ptr<PDFDocument> document = PDFHelpers::openDocument(data, password);
    if (!document) {
        removeFileIfExists(url);
        return false;
    }
    // Both passwords empty: the same document, written without any encryption.
    const QUrl destination = store.freeDestination(store.rootFolderURL(), visibleFileName(lastPathComponent(url)));
    // Default write options apply no encryption, so the written file needs no password.
    const bool written = document->writeToURL(destination, PDFWriteOptions{});
    if (!written) {
        Console::print(
            QStringLiteral("The file \u201c%1\u201d couldn\u2019t be saved.").arg(lastPathComponent(destination)));
    }
    // The picked copy is removed whether or not the write succeeded.
    removeFileIfExists(url);
    return written;
}
