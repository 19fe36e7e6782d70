/*
 * Turns share items into an action sheet. Its title names the items, and its actions depend on
 * which kinds of items ShareActivities finds; Cancel is always added last. Each handler captures
 * this and works out the host window only when it is tapped.
 */
#include "platform/ui/UIActivityViewController.h"

#include <QFileInfo>

#include "platform/ui/ShareActivities.h"

namespace {

// File names without their folders come first, then links as full strings, then texts, all joined
// by commas. A file /a/b.txt plus the text "hi" gives "b.txt, hi".
QString sheetTitle(const QVariantList& items) {
    QStringList names;
    for (const QUrl& file : ShareActivities::files(items)) names.append(QFileInfo(file.toLocalFile()).fileName());
    for (const QUrl& link : ShareActivities::links(items)) names.append(link.toString());
    names += ShareActivities::texts(items);
    return names.join(QStringLiteral(", "));
}

}  // namespace

UIActivityViewController::UIActivityViewController(const QVariantList& activityItems, QObject* parent)
    : UIAlertController(sheetTitle(activityItems), {}, UIAlertControllerStyle::actionSheet, parent),
      items_(activityItems) {
    const auto files = ShareActivities::files(items_);
    // Saving is offered only for exactly one file; two or more files get no such action.
    if (files.size() == 1) {
        const QString file = files.first().toLocalFile();
        addAction(QStringLiteral("Save a Copy..."), UIAlertActionStyle::defaultStyle,
                  [this, file] { ShareActivities::saveCopy(hostWindow(), file); });
    }
    if (!files.isEmpty() || !ShareActivities::links(items_).isEmpty()) {
        addAction(QStringLiteral("Open With Default App"), UIAlertActionStyle::defaultStyle,
                  [this] { ShareActivities::openWithDefaultApps(hostWindow(), items_); });
    }
    // Any item, of whatever kind, enables copying and email.
    if (!items_.isEmpty()) {
        addAction(QStringLiteral("Copy Link/Path"), UIAlertActionStyle::defaultStyle,
                  [this] { ShareActivities::copyToClipboard(items_); });
        addAction(QStringLiteral("Email"), UIAlertActionStyle::defaultStyle,
                  [this] { ShareActivities::email(hostWindow(), items_); });
    }
    // No handler: a tap only dismisses the sheet.
    addAction(QStringLiteral("Cancel"), UIAlertActionStyle::cancel);
}

QStringList UIActivityViewController::activityTitles() const {
    QStringList titles;
    for (const auto& action : actions()) {
        // Cancel-style actions are left out; the rest keep the order they were added in.
        if (action->style() != UIAlertActionStyle::cancel) titles.append(action->title());
    }
    return titles;
}

QWidget* UIActivityViewController::hostWindow() {
    // The presenter's window comes first. The own view is used only if it is already loaded, so
    // this never forces loadView.
    if (UIViewController* presenter = presentingViewController()) return presenter->view()->window();
    return isViewLoaded() ? view()->window() : nullptr;
}
