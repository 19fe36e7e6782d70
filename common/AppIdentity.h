#pragma once

#include <QString>

#include "platform/ui/UIDevice.h"

// The display name ("CFBundleDisplayName" when it is text, else the bundle name), read afresh.
QString appDisplayName();
// The device's interface idiom, read once at the first call.
UIUserInterfaceIdiom currentDeviceIdiom();
