/*
 * Replaces the Console listener with one that appends each printed line, and puts the previous
 * listener back on destruction. Copying is deleted because the lambda captures this.
 */
#pragma once

#include <QStringList>

#include "platform/foundation/Console.h"

// Collects the console lines printed while it is alive.
class ConsoleCapture {
public:
    ConsoleCapture() {
        previous_ = Console::setListener([this](const QString& line) { lines_.append(line); });
    }
    ~ConsoleCapture() { Console::setListener(std::move(previous_)); }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    const QStringList& lines() const { return lines_; }

private:
    QStringList lines_;
    Console::Listener previous_;
};
