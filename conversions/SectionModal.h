#pragma once

#include <QList>
#include <QString>

#include "conversions/ConvertonsToolModal.h"

// One titled section of the tools grid.
struct SectionModal {
    QString secName;  // the title, also its localisation key
    QList<ConvertonsToolModal> convertionTools;
};
