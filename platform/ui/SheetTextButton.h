#pragma once

#include <QColor>
#include <QPushButton>
#include <QString>

// A flat text button for the bars of full-screen sheets (pickers, editors): "Cancel", "Done".
// The object name is the outlet name; the title is also its accessible name.
QPushButton* makeSheetTextButton(const QString& title, const QString& objectName, QWidget* parent, bool bold = false,
                                 const QColor& colour = QColor(0, 122, 255));
