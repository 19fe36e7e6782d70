#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// How a scanner hands over one frame of a page, as SANE describes it: one grey or colour frame,
// or (three-pass scanners) one frame per colour channel. Samples of depth 1 are packed eight to a
// byte, leftmost pixel in the most significant bit, 1 meaning black; 16-bit samples are in the
// machine's byte order. lines is -1 when the scanner does not know the height in advance (hand
// scanners); the height then follows from the bytes delivered.
struct ScanFrame {
    enum class Format { gray, rgb, red, green, blue };

    Format format = Format::gray;
    int bytesPerLine = 0;
    int pixelsPerLine = 0;
    int lines = -1;
    int depth = 8;
    QByteArray data;
};

// The page the frames make up: grey frames give a greyscale picture, colour frames an RGB one.
// Null when the frames do not describe a picture (no frames, an unknown depth, lines shorter than
// their pixels, a mixture of formats, a colour channel missing).
QImage assembleScanImage(const QList<ScanFrame>& frames);
