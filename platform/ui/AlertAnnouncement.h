#pragma once

#include <QAccessibleWidget>

// A widget that screen readers speak when it shows: an alert to them, named by its
// accessibleName (toasts, the progress overlay). Showing a widget already tells assistive
// technology (the AT-SPI bridge forwards it as the showing state, and screen readers speak an
// alert that shows).
class AlertAccessible : public QAccessibleWidget {
public:
    explicit AlertAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::AlertMessage) {}
};

// Sends the alert event for widget, an alert just shown, for the bridges that forward it (Qt
// 6.4's AT-SPI bridge leaves it out and relies on the showing state).
void announceAlert(QWidget* widget);
