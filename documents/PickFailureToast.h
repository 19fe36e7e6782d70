#pragma once

#include "platform/foundation/FileError.h"

class QWidget;

// Tells the person that a file they picked could not be taken in: a toast with
// "The selected file could not be read." and, on a line under it, the system's reason.
// Main thread.
void showPickFailure(QWidget* view, const FileError& error);
