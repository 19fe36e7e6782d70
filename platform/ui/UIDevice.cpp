/*
 * One device exists for the whole process. Its idiom comes from a test override when one is set.
 * Otherwise it comes from the environment variable, and then from the bundle's info value.
 */
#include "platform/ui/UIDevice.h"

#include <QProcessEnvironment>

#include "platform/foundation/Bundle.h"

UIDevice& UIDevice::currentDevice() {
    static UIDevice device;
    return device;
}

UIUserInterfaceIdiom UIDevice::userInterfaceIdiom() const {
    if (forced_ != UIUserInterfaceIdiom::unspecified) return forced_;
    QString configured = QProcessEnvironment::systemEnvironment().value(QStringLiteral("TAVRICK_DEVICE_IDIOM"));
    if (configured.isEmpty()) {
        configured = Bundle::main().objectForInfoDictionaryKey(QStringLiteral("TavrickDeviceIdiom")).toString();
    }
    // Any other text gives phone, and so does no text at all. The comparison ignores case.
    return configured.compare(QStringLiteral("pad"), Qt::CaseInsensitive) == 0 ? UIUserInterfaceIdiom::pad
                                                                               : UIUserInterfaceIdiom::phone;
}
