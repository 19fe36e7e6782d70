#pragma once

#include <functional>

class UIViewController;

// Puts the white "arrow.backward" button (30 x 22 points, picture filling it) in place of the
// system back button: it becomes the screen's only left bar button item and runs action.
void setCustomBackButton(UIViewController* screen, std::function<void()> action);
