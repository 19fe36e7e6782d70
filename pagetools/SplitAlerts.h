#pragma once

#include <QString>
#include <functional>

class UIAlertController;
class UIViewController;

// "Successfull" / "PDF split successfully." with one "OK" (all localised) that runs onOK.
UIAlertController* splitSucceededAlert(std::function<void()> onOK);

// The one-button "Some error occured" / "Could not split pdf." / "Ok" alert, shown from the
// screen on a later turn of the main queue unless the screen is gone by then. The reason, when
// there is one, is the message's detail on a line of its own.
void showSplitFailedAlert(UIViewController* screen, const QString& reason = {});
