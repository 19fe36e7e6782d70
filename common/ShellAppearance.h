#pragma once

class UINavigationBar;

// The look the shell's scenes give their bars.
namespace ShellAppearance {
// Red bar with white titles and buttons, large titles.
void styleNavigationBar(UINavigationBar* bar);
}  // namespace ShellAppearance
