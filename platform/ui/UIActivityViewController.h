#pragma once

#include <QStringList>
#include <QVariantList>

#include "platform/ui/UIAlertController.h"

// The share sheet, presented with presentViewController(): a sheet of what can be done with its
// items (local file URLs, links as QUrl, texts as QString). It offers, where they apply:
//   "Save a Copy..."         one file: a save dialog, then an atomic copy;
//   "Open With Default App"  files and links: the desktop's default application;
//   "Copy Link/Path"         paths, links and texts to the clipboard;
//   "Email"                  a new message in the user's mail client, files attached;
// and "Cancel". It is laid out and answered like an action sheet (a popover at
// popoverPresentationController()'s anchor on the pad idiom); nothing is reported back.
//
// Tests: read activityItems() and activityTitles(); tap with tapActionWithTitle().
class UIActivityViewController : public UIAlertController {
    Q_OBJECT

public:
    // Application activities are not supported: the sheet offers the platform's activities only.
    explicit UIActivityViewController(const QVariantList& activityItems, QObject* parent = nullptr);

    QVariantList activityItems() const { return items_; }
    QStringList activityTitles() const;

private:
    // The window to show dialogs and messages in, taken while the sheet is still on screen.
    QWidget* hostWindow();

    QVariantList items_;
};
