/*
 * Reaches the desktop mail client through freedesktop tools. isRegistered asks xdg-mime for the
 * mailto handler, mailtoUrl builds a percent-encoded mailto URL, and compose passes that URL and
 * any attachments to xdg-email, falling back to the desktop URL handler.
 */
#include "platform/ui/MailClient.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

namespace {
// Limit in milliseconds for the blocking xdg-mime query.
constexpr int kQueryTimeoutMs = 3000;
}

namespace MailClient {

bool isRegistered() {
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/mailto")});
    // Blocks the caller for up to 3 seconds. On timeout the process is killed and waited for, so
    // it has ended before the QProcess object is destroyed.
    if (!query.waitForFinished(kQueryTimeoutMs)) {
        query.kill();
        query.waitForFinished();
        return false;
    }
    // A handler counts as set up only on a normal exit with code 0 and some non-blank output.
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
           !query.readAllStandardOutput().trimmed().isEmpty();
}

QUrl mailtoUrl(const QStringList& recipients, const QString& subject, const QString& body) {
    QStringList addresses;
    for (const QString& recipient : recipients)
        addresses.append(QString::fromLatin1(QUrl::toPercentEncoding(recipient.trimmed(), "@")));
    QByteArray encoded = "mailto:" + addresses.join(QLatin1Char(',')).toLatin1();
    QList<QByteArray> fields;
    if (!subject.isEmpty()) fields.append("subject=" + QUrl::toPercentEncoding(subject));
    if (!body.isEmpty()) fields.append("body=" + QUrl::toPercentEncoding(body));
    // Subject and body become query fields joined by '&', and are left out when empty.
    if (!fields.isEmpty()) encoded += '?' + fields.join('&');
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

bool compose(const QStringList& recipients, const QString& subject, const QString& body,
             const QStringList& attachments) {
    const QUrl url = mailtoUrl(recipients, subject, body);
    QStringList arguments{QStringLiteral("--utf8")};
    for (const QString& attachment : attachments) {
        arguments << QStringLiteral("--attach") << QFileInfo(attachment).absoluteFilePath();
    }
    // The mailto URL is passed in encoded form as the last argument, after any attachments.
    arguments << QString::fromLatin1(url.toEncoded());
    if (QProcess::startDetached(QStringLiteral("xdg-email"), arguments)) return true;
    // The fallback is used only without attachments, since a mailto URL cannot carry them.
    return attachments.isEmpty() && QDesktopServices::openUrl(url);
}

}  // namespace MailClient
