#pragma once

#include <QIcon>
#include <QString>

// The markup editor's tool pictures, drawn in colour on a transparent ground: "pen",
// "highlighter", "eraser", "undo". A null icon for other names.
namespace MarkupSymbols {
QIcon icon(const QString& name, const QColor& colour);
}
