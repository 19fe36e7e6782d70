#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>

// A one-line text input. Secure entry hides what is typed, from the eye and from screen readers
// (a password field: no text, no caret, no text events). The clear button is named "Clear text".
class UITextField : public QLineEdit {
    Q_OBJECT

public:
    explicit UITextField(QWidget* parent = nullptr);

    QString placeholder() const { return placeholderText(); }
    void setPlaceholder(const QString& text) { setPlaceholderText(text); }
    bool isSecureTextEntry() const { return echoMode() == QLineEdit::Password; }
    void setSecureTextEntry(bool secure);

protected:
    bool event(QEvent* event) override;
};

// A multi-line plain text input.
class UITextView : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit UITextView(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}

    QString text() const { return toPlainText(); }
    void setText(const QString& text) { setPlainText(text); }
};
