#include "platform/ui/AlertAnnouncement.h"

#include <QWidget>

void announceAlert(QWidget* widget) {
    QAccessibleEvent shown(widget, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    QAccessibleEvent alert(widget, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}
