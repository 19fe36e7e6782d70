/*
 * Builds a flat, borderless text button in 13-point type, optionally bold, with a pointing-hand
 * cursor. Its text colour is set through a style sheet from colour.name() in #rrggbb form, and the
 * parent passed in owns it.
 */
#include "platform/ui/SheetTextButton.h"

QPushButton* makeSheetTextButton(const QString& title, const QString& objectName, QWidget* parent, bool bold,
                                 const QColor& colour) {
    auto* button = new QPushButton(title, parent);
    button->setObjectName(objectName);
    button->setAccessibleName(title);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    QFont font = button->font();
    font.setPointSizeF(13);
    font.setBold(bold);
    button->setFont(font);
    button->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; padding: 6px 10px; }").arg(colour.name()));
    return button;
}
