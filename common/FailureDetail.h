#pragma once

#include <QString>

// A failure message with its reason as the detail, on a line of its own; the message alone when
// there is no reason. The message keeps its own words; the reason is what the layer below said.
QString withDetail(const QString& message, const QString& reason);
