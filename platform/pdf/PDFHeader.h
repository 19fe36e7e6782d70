#pragma once

#include <QByteArray>

// Whether "%PDF-" lies within the first KiB of `head`, where readers look for it. A file without
// one is still read when its structure parses (qpdf reads it as it reads any damaged file); the
// header only tells a damaged PDF from something that never was one when neither parses.
bool hasPDFHeader(const QByteArray& head);
