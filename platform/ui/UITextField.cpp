#include "platform/ui/UITextField.h"

#include <QAbstractButton>
#include <QChildEvent>

#include "platform/ui/AccessibilityTraits.h"

UITextField::UITextField(QWidget* parent) : QLineEdit(parent) {
    AccessibilityTraits::install();
}

void UITextField::setSecureTextEntry(bool secure) {
    if (secure == isSecureTextEntry()) return;
    setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
    AccessibilityTraits::refreshInterface(this);
}

bool UITextField::event(QEvent* event) {
    // The only button a field makes for itself is the clear button, which Qt leaves unnamed.
    if (event->type() == QEvent::ChildPolished) {
        auto* button = qobject_cast<QAbstractButton*>(static_cast<QChildEvent*>(event)->child());
        if (button && button->accessibleName().isEmpty()) button->setAccessibleName(tr("Clear text"));
    }
    return QLineEdit::event(event);
}
