#pragma once

#include <QString>

class UIViewController;

// A one-button alert with the texts as passed (callers localise them), presented from the screen
// on a later turn of the main queue; nothing is shown when the screen is gone by then. The button
// only closes the alert.
void showAlert(UIViewController* controller, const QString& title, const QString& message, const QString& buttonTitle);
