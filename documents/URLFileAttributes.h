#pragma once

#include <QUrl>
#include <optional>

#include "platform/foundation/FileManager.h"

// The item's attributes from the default file manager; absent on error, which prints a console
// line (its description and "getFileAttributesOfURL").
std::optional<FileAttributes> getFileAttributesOfURL(const QUrl& url);
