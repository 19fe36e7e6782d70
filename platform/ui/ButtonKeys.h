#pragma once

class QAbstractButton;
class QKeyEvent;

// Enter and Return press a focused button, as Space does (desktop buttons take both). Returns
// whether the key was one of them (and the button was pressed).
bool pressOnEnter(QAbstractButton* button, QKeyEvent* event);
