/*
 * Shows the pick failure as a toast for the default duration, with the localized message above the
 * error's own description.
 */
#include "documents/PickFailureToast.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/Toast.h"

void showPickFailure(QWidget* view, const FileError& error) {
    Toast::show(view,
                NSLocalizedString(QStringLiteral("The selected file could not be read.")) + QLatin1Char('\n') +
                    error.localizedDescription(),
                Toast::defaultDuration);
}
