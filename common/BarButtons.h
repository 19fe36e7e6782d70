#pragma once

#include <QSize>
#include <QString>
#include <functional>

class UIBarButtonItem;
class UIViewController;

// The white buttons of the app's coloured navigation bars.

// A bar button item showing a custom button of size points whose white system symbol fills it;
// the button carries objectName and accessibleName and runs action. The item belongs to screen.
UIBarButtonItem* whiteSymbolBarButtonItem(UIViewController* screen, const QString& objectName,
                                          const QString& accessibleName, const QString& symbol, QSize size,
                                          std::function<void()> action);

// Puts the white "arrow.backward" button (30 x 22 points, picture filling it) in place of the
// system back button: it becomes the screen's only left bar button item and runs action, which
// is also the screen's back action (the keyboard's and the mouse's way back).
void setCustomBackButton(UIViewController* screen, std::function<void()> action);

// Puts the white "menuicon" button (frame 0, 0, 30, 40) in as the screen's left bar button item,
// the item tinted white too; the button runs action.
void setMenuButton(UIViewController* screen, std::function<void()> action);
