#include "common/AppIdentity.h"

#include <QVariantMap>

#include "platform/foundation/Bundle.h"

QString appDisplayName() {
    const QVariantMap info = Bundle::main().infoDictionary();
    const QVariant displayName = info.value(QStringLiteral("CFBundleDisplayName"));
    if (displayName.typeId() == QMetaType::QString) return displayName.toString();
    return info.value(QStringLiteral("CFBundleName")).toString();
}

UIUserInterfaceIdiom currentDeviceIdiom() {
    // A function-local static is initialised once, even when first read from two threads.
    static const UIUserInterfaceIdiom idiom = UIDevice::currentDevice().userInterfaceIdiom();
    return idiom;
}
