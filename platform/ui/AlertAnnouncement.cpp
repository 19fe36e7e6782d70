/*
 * Sends one Alert accessibility event for the given widget.
 */
#include "platform/ui/AlertAnnouncement.h"

#include <QWidget>

void announceAlert(QWidget* widget) {
    QAccessibleEvent alert(widget, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}
