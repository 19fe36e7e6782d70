#pragma once

#include <QObject>

// Keeps the text input being edited in sight: when it is on, a text input (line edit, text
// edit, spin box) that gains focus inside a scroll area is scrolled into view, in every
// enclosing scroll area, with a margin around it and clear of the on-screen keyboard when the
// input method reports one.
class KeyboardAvoidanceManager : public QObject {
    Q_OBJECT

public:
    static KeyboardAvoidanceManager& shared();

    void setEnable(bool enable);
    bool isEnabled() const { return enabled_; }

    // Margin kept between the input and the visible edge of its scroll area, in points.
    static constexpr int margin = 20;

private:
    KeyboardAvoidanceManager() = default;
    void focusChanged(QWidget* old, QWidget* now);

    bool enabled_ = false;
    QMetaObject::Connection focusConnection_;
};
