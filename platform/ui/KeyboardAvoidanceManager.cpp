/*
 * Scrolls a text input that has just gained focus into view in each scroll area holding it, and
 * pads the bottom by the part of the viewport the on-screen keyboard covers. One heap instance,
 * reached through shared(), listens to application focus changes only while enabled, and setEnable
 * adds or removes that single connection.
 */
#include "platform/ui/KeyboardAvoidanceManager.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QInputMethod>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>

namespace {

bool isTextInput(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

// The extra room the on-screen keyboard takes from the bottom of area, if the input method
// shows one over it.
int keyboardOverlap(const QScrollArea* area) {
    const QRectF keyboard = QGuiApplication::inputMethod()->keyboardRectangle();
    if (keyboard.isEmpty()) return 0;
    const QRect viewport(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
    // Compares the viewport's global bottom with the keyboard's top: a viewport bottom at 800 and
    // a keyboard top at 600 give 200, and a keyboard below the viewport gives a negative value
    // clamped to 0.
    return std::max(0, viewport.bottom() - static_cast<int>(keyboard.top()));
}

}  // namespace

KeyboardAvoidanceManager& KeyboardAvoidanceManager::shared() {
    // Created on the first call and never deleted, so the returned reference stays valid for the
    // rest of the program.
    static KeyboardAvoidanceManager* manager = new KeyboardAvoidanceManager;
    return *manager;
}

void KeyboardAvoidanceManager::setEnable(bool enable) {
    // Returning early on an unchanged value keeps a second connect from being made, which would
    // run focusChanged twice per focus change.
    if (enable == enabled_) return;
    enabled_ = enable;
    if (enable) {
        focusConnection_ = connect(qApp, &QApplication::focusChanged, this, &KeyboardAvoidanceManager::focusChanged);
    } else {
        disconnect(focusConnection_);
    }
}

void KeyboardAvoidanceManager::focusChanged(QWidget*, QWidget* now) {
    // Focus moving to nothing, or to anything but a line edit, text edit, plain text edit or spin
    // box, scrolls nothing.
    if (now == nullptr || !isTextInput(now)) return;
    // Innermost scroll area first, so the outer ones bring the already-placed input into view.
    for (QWidget* ancestor = now->parentWidget(); ancestor != nullptr; ancestor = ancestor->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(ancestor);
        // ensureWidgetVisible works on the area's scrolled content widget, so areas whose content
        // does not contain the input are skipped.
        if (area == nullptr || area->widget() == nullptr || !area->widget()->isAncestorOf(now)) continue;
        area->ensureWidgetVisible(now, margin, margin + keyboardOverlap(area));
    }
}
