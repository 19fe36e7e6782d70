#pragma once

#include <QString>
#include <functional>

// One tile of the tools grid.
struct ConvertonsToolModal {
    QString image;     // the picture's name in the image catalogue
    QString toolName;  // the title, also its localisation key
    bool isNew = false;
    std::function<void()> selectionCallBack;
};
