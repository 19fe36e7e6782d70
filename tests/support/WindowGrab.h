#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

// Pictures of windows for a person to look at: where TAVRICK_GRAB_DIR names a folder, each
// picture is also saved there as <name>.png. Tests that assert on a picture use the one returned.
namespace WindowGrab {

inline QImage pictureOf(QWidget* window, const QString& name) {
    const QImage picture = window->grab().toImage();
    if (const QString dir = qEnvironmentVariable("TAVRICK_GRAB_DIR"); !dir.isEmpty())
        picture.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    return picture;
}

}  // namespace WindowGrab
