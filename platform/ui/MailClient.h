#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// The user's mail client, reached through the freedesktop tools (xdg-utils).
namespace MailClient {

// Whether a mail client is registered for mailto: links (`xdg-mime query default
// x-scheme-handler/mailto` names one).
bool isRegistered();

// A mailto: URL with every part percent-encoded, so no text can add or change a field.
QUrl mailtoUrl(const QStringList& recipients, const QString& subject, const QString& body);

// Opens a new message in the user's mail client: `xdg-email --utf8 [--attach <absolute
// path>]... <mailto URL>`, arguments passed as a list (never through a shell); without
// attachments, opening the mailto: URL is the fallback. False when nothing took the message.
bool compose(const QStringList& recipients, const QString& subject, const QString& body,
             const QStringList& attachments = {});

}  // namespace MailClient
