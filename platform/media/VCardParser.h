#pragma once

#include <QByteArray>
#include <QList>

#include "platform/media/CNContact.h"

// Reads the vCards (versions 2.1, 3.0 and 4.0) in data, in order: folded lines, escaped text,
// quoted-printable and base64 values, data URIs and charsets. Of each card it keeps UID, N, FN,
// TEL, EMAIL and an embedded PHOTO; every other property (and a line that is no property) is
// skipped, so a card is read as far as it can be. A card without any name part (4.0 makes N
// optional) takes its FN as its given name. A card cut off before its END is kept.
QList<CNContact> parseVCards(const QByteArray& data);
