/*
 * Turns the raw frames of one SANE scan into a QImage: a lone gray frame becomes 8-bit grayscale,
 * and a lone RGB frame or three separate red, green and blue frames become RGB32. Each frame is
 * first checked for a supported depth and a line long enough for its pixels, and the height is the
 * fewest complete lines any frame delivered. Samples of 1, 8 or 16 bits are brought to 0...255 on
 * the way; any other mix of frames gives a null image.
 */
#include "platform/media/ScanImageAssembler.h"

#include <cstring>

namespace {

using Format = ScanFrame::Format;

int channelOf(Format format) {
    switch (format) {
    case Format::red: return 0;
    case Format::green: return 1;
    case Format::blue: return 2;
    // Gray and rgb frames carry no single channel.
    default: return -1;
    }
}

int samplesPerPixel(Format format) {
    return format == Format::rgb ? 3 : 1;
}

bool isUsable(const ScanFrame& frame) {
    if (frame.depth != 1 && frame.depth != 8 && frame.depth != 16) return false;
    if (frame.pixelsPerLine <= 0 || frame.bytesPerLine <= 0) return false;
    const qint64 bitsPerLine = qint64(frame.pixelsPerLine) * samplesPerPixel(frame.format) * frame.depth;
    // Example: 100 RGB pixels at 8 bits need 2400 bits, so bytesPerLine must be at least 300;
    // padding beyond that is allowed.
    return qint64(frame.bytesPerLine) * 8 >= bitsPerLine;
}

int lineCount(const ScanFrame& frame) {
    const int delivered = int(frame.data.size() / frame.bytesPerLine);
    // A negative lines means SANE did not know the height, so the data decides; otherwise the
    // smaller count wins and a partial last line is dropped.
    return frame.lines >= 0 ? std::min(frame.lines, delivered) : delivered;
}

// The sample at index (counted in samples along the line) scaled to 0...255.
int sampleAt(const uchar* line, int index, int depth) {
    switch (depth) {
    // The first pixel is the most significant bit, and a set bit is black, so it maps to 0.
    case 1: return (line[index / 8] & (0x80 >> (index % 8))) ? 0 : 255;
    case 8: return line[index];
    default: {
        quint16 value;
        std::memcpy(&value, line + 2 * index, sizeof value);
        // Sixteen-bit samples are read in host byte order through memcpy, which needs no
        // alignment; the high byte remains, so 0xFFFF gives 255.
        return value >> 8;
    }
    }
}

QImage grayImage(const ScanFrame& frame, int height) {
    QImage image(frame.pixelsPerLine, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        // The offset is computed in 64 bits so large scans do not overflow int.
        const auto* line = reinterpret_cast<const uchar*>(frame.data.constData()) + qint64(y) * frame.bytesPerLine;
        uchar* out = image.scanLine(y);
        for (int x = 0; x < frame.pixelsPerLine; ++x) out[x] = uchar(sampleAt(line, x, frame.depth));
    }
    return image;
}

QImage colourImage(const QList<ScanFrame>& frames, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    // Channels not yet written by a frame read as 0 until their frame is merged.
    image.fill(Qt::black);
    for (const ScanFrame& frame : frames) {
        const int channel = channelOf(frame.format);
        for (int y = 0; y < height; ++y) {
            const auto* line = reinterpret_cast<const uchar*>(frame.data.constData()) + qint64(y) * frame.bytesPerLine;
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                // An RGB frame sets all three channels from its interleaved samples.
                if (channel < 0) {
                    out[x] = qRgb(sampleAt(line, 3 * x, frame.depth), sampleAt(line, 3 * x + 1, frame.depth),
                                  sampleAt(line, 3 * x + 2, frame.depth));
                    continue;
                }
                const int value = sampleAt(line, x, frame.depth);
                // A one-channel frame replaces only its channel and keeps the others, so the
                // frames can come in any order.
                const QRgb old = out[x];
                out[x] = qRgb(channel == 0 ? value : qRed(old), channel == 1 ? value : qGreen(old),
                              channel == 2 ? value : qBlue(old));
            }
        }
    }
    return image;
}

}  // namespace

QImage assembleScanImage(const QList<ScanFrame>& frames) {
    if (frames.isEmpty()) return {};
    for (const ScanFrame& frame : frames)
        if (!isUsable(frame)) return {};

    const ScanFrame& first = frames.first();
    int height = lineCount(first);
    // The shortest frame bounds the height, so lines missing from any frame are dropped.
    for (const ScanFrame& frame : frames) height = std::min(height, lineCount(frame));
    if (height <= 0) return {};

    if (frames.size() == 1 && first.format == Format::gray) return grayImage(first, height);
    if (frames.size() == 1 && first.format == Format::rgb) return colourImage(frames, first.pixelsPerLine, height);

    // Three-pass: one frame for each of red, green and blue, in any order, of one width.
    bool seen[3] = {false, false, false};
    for (const ScanFrame& frame : frames) {
        const int channel = channelOf(frame.format);
        // Rejects a gray or rgb frame among several, a repeated channel, or a width unlike the
        // first frame's.
        if (channel < 0 || seen[channel] || frame.pixelsPerLine != first.pixelsPerLine) return {};
        seen[channel] = true;
    }
    // All three channels are needed; two frames alone give a null image.
    if (!(seen[0] && seen[1] && seen[2])) return {};
    return colourImage(frames, first.pixelsPerLine, height);
}
