#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The old-style alert: a message and buttons that only close it, shown in the key window over
// whatever is on screen there (as a UIAlertController presented by the window's top-most
// screen).
//
// Ownership: create it with new; once shown it belongs to the alert on screen and goes away
// with it. An alert view that is never shown is the creator's to delete.
class UIAlertView : public QObject {
    Q_OBJECT

public:
    explicit UIAlertView(const QString& title = {}, const QString& message = {});

    QString title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }
    QString message() const { return message_; }
    void setMessage(const QString& message) { message_ = message; }

    // Adds a button; gives its index.
    int addButtonWithTitle(const QString& title);
    QStringList buttonTitles() const { return buttons_; }

    // Presents the alert in the key window. Without a key window nothing is shown and the alert
    // view deletes itself.
    void show();

private:
    QString title_;
    QString message_;
    QStringList buttons_;
};
