#pragma once

#include <QColor>
#include <QString>

class UIButton;
class UILabel;

// The look the page cards share.
namespace PageCardStyle {
QColor removeColor();
QColor neutralColor();
// A small white number on a dark pill.
void styleNumberLabel(UILabel* label);
// A round button showing the system symbol in white on background.
void styleRoundButton(UIButton* button, const QString& symbol, const QColor& background);
}  // namespace PageCardStyle
