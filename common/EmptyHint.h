#pragma once

class QAbstractScrollArea;
class QString;
class UILabel;

// The grey sentence a list shows while it has nothing in it, telling what to do first.
namespace EmptyHint {
// A centred, wrapped hint in the secondary text colour, named "emptyHintLbl".
UILabel* make(const QString& text);
// Lays the hint over the whole of a list's viewport, behind the rows or cards it gets later.
void fillViewport(UILabel* hint, QAbstractScrollArea* list);
}  // namespace EmptyHint
