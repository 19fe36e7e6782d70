/*
 * Turns a bare Enter or Return (keypad Enter included) into one click on an enabled button;
 * auto-repeats are accepted without clicking again.
 */
#include "platform/ui/ButtonKeys.h"

#include <QAbstractButton>
#include <QKeyEvent>

bool pressOnEnter(QAbstractButton* button, QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || !button->isEnabled()) return false;
    event->accept();
    if (!event->isAutoRepeat()) button->click();
    return true;
}
