#pragma once

#include <QString>

// Where the user changes what the app may do, photo-library access included: the app's own
// settings file (the user defaults, an INI file in the user's config folder), as a file URL
// string that the desktop opens in the user's editor.
QString UIApplicationOpenSettingsURLString();
