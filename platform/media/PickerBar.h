#pragma once

#include <QPushButton>
#include <QString>
#include <QWidget>

// The top bar of a full-screen picker: the left button, the title centred in bold, the right
// button. The buttons become children of the bar.
QWidget* makePickerBar(const QString& title, QPushButton* left, QPushButton* right, QWidget* parent);
