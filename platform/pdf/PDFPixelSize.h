#pragma once

#include <QSize>
#include <QSizeF>
#include <algorithm>
#include <cmath>

// The longest side of a bitmap made from a page size. A page size comes from the file: it may be
// 3e9 points long, 1e-9 points thin, infinite or not a number; converting such a value to int
// as it is would be undefined.
constexpr int maximumPixelSide = 1 << 20;
// The largest bitmap drawn for one page, in pixels (256 MB).
constexpr double maximumRenderPixels = 64e6;

// `value` rounded to whole pixels and held to 0...maximumPixelSide; not a number gives 0.
inline int boundedPixels(double value) {
    if (!(value > 0)) return 0;
    return int(std::lround(std::min(value, double(maximumPixelSide))));
}

// The same with ceil instead of rounding.
inline int boundedPixelsUp(double value) {
    if (!(value > 0)) return 0;
    return int(std::ceil(std::min(value, double(maximumPixelSide))));
}

// `size` rounded to whole pixels, each side held to 0...maximumPixelSide. Safe for any input.
inline QSize boundedPixelSize(const QSizeF& size) {
    return {boundedPixels(size.width()), boundedPixels(size.height())};
}
