#pragma once

#include <QString>
#include <QWidget>

// The top bar of a full-screen picker: the left view, the title centred in bold, the right view
// (a button, or a blank of the left button's width that keeps the title centred). Both become
// children of the bar.
QWidget* makePickerBar(const QString& title, QWidget* left, QWidget* right, QWidget* parent);
