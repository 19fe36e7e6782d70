#pragma once

#include <QAccessibleWidget>

// A widget that screen readers speak when it shows: an alert to them, named by its
// accessibleName (toasts, the progress overlay).
class AlertAccessible : public QAccessibleWidget {
public:
    explicit AlertAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::AlertMessage) {}
};

// Tells assistive technology that widget, an alert just shown, wants to be heard: its showing
// (what the AT-SPI bridge forwards and screen readers speak an alert on) and an alert event
// (what the other bridges forward).
void announceAlert(QWidget* widget);
