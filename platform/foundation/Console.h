#pragma once

#include <QString>
#include <functional>

// Console lines: diagnostics written to standard output, one line per call, never shown to
// the user. Tests may listen in on them.
namespace Console {

void print(const QString& line);

using Listener = std::function<void(const QString& line)>;
// Installs a listener that sees every printed line (the line is still printed). Returns the
// previous listener so callers can restore it.
Listener setListener(Listener listener);

}  // namespace Console
