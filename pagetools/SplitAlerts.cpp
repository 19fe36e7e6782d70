/*
 * Builds the split screens' two alerts. The success alert is returned for the caller to present,
 * while the failure alert is shown directly through showAlert.
 */
#include "pagetools/SplitAlerts.h"

#include "common/FailureDetail.h"
#include "documents/ShowAlert.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/UIAlertController.h"

UIAlertController* splitSucceededAlert(std::function<void()> onOK) {
    auto* alert = UIAlertController::alertControllerWithTitle(
        NSLocalizedString(QStringLiteral("Successfull")), NSLocalizedString(QStringLiteral("PDF split successfully.")),
        UIAlertControllerStyle::alert);
    // onOK is moved into the action and runs when the user taps OK.
    alert->addAction(NSLocalizedString(QStringLiteral("OK")), UIAlertActionStyle::defaultStyle, std::move(onOK));
    return alert;
}

void showSplitFailedAlert(UIViewController* screen, const QString& reason) {
    // These failure strings are passed to showAlert as they are, without NSLocalizedString.
    showAlert(screen, QStringLiteral("Some error occured"), withDetail(QStringLiteral("Could not split pdf."), reason),
              QStringLiteral("Ok"));
}
