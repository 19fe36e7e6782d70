#pragma once

#include <QByteArray>
#include <QString>

// The platform's own symbol set: small monochrome SVGs (24 x 24) drawn for this project, named
// like the system symbols the screens ask for.
namespace SystemSymbols {
// The SVG of the symbol called name, or empty when there is none.
QByteArray svg(const QString& name);
}  // namespace SystemSymbols
