#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>

// A one-line text input. Secure entry hides what is typed.
class UITextField : public QLineEdit {
    Q_OBJECT

public:
    explicit UITextField(QWidget* parent = nullptr) : QLineEdit(parent) {}

    QString placeholder() const { return placeholderText(); }
    void setPlaceholder(const QString& text) { setPlaceholderText(text); }
    bool isSecureTextEntry() const { return echoMode() == QLineEdit::Password; }
    void setSecureTextEntry(bool secure) { setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal); }
};

// A multi-line plain text input.
class UITextView : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit UITextView(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}

    QString text() const { return toPlainText(); }
    void setText(const QString& text) { setPlainText(text); }
};
