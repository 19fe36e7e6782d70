/*
 * Parses a JPEG's marker segments up to its first scan. The byte-array readJPEGHeader walks the
 * segments, rejects frame kinds a PDF reader cannot take, and fills a JPEGFrame from the
 * start-of-frame segment through readFrameSegment. The device version rereads growing prefixes
 * until that walk stops asking for more bytes. holdsDeclaredSize compares the scan data against
 * the frame's minimum.
 */
#include "platform/pdf/JPEGHeader.h"

#include <QIODevice>
#include <algorithm>
#include <cstring>

namespace {

// The first read of a file's header; most photos' headers (EXIF with its thumbnail) fit.
constexpr qint64 kFirstHeaderRead = 64 * 1024;
// A header longer than this (a huge ICC profile or XMP packet) is not read as a header.
constexpr qint64 kHeaderLimit = 16 * 1024 * 1024;

qint64 ceilDiv(qint64 value, qint64 by) {
    // Rounds up: ceilDiv(17, 8) is 3.
    return (value + by - 1) / by;
}

// A start-of-frame segment: 8-bit samples, 1, 3 or 4 components with sampling factors 1 to 4.
bool readFrameSegment(const uchar* segment, int length, JPEGFrame& frame) {
    if (length < 6 || segment[0] != 8) return false;
    // Precision is byte 0, then the big-endian height and width, then the component count. Each
    // component then takes three bytes, with its sampling factors in the middle one (horizontal in
    // the high nibble, vertical in the low).
    frame.height = (segment[1] << 8) | segment[2];
    frame.width = (segment[3] << 8) | segment[4];
    frame.components = segment[5];
    if (frame.width <= 0 || frame.height <= 0) return false;  // a height given later (DNL)
    if (frame.components != 1 && frame.components != 3 && frame.components != 4) return false;
    if (length < 6 + 3 * frame.components) return false;
    int horizontal[4];
    int vertical[4];
    int widest = 1;
    int tallest = 1;
    for (int i = 0; i < frame.components; ++i) {
        const uchar factors = segment[6 + 3 * i + 1];
        horizontal[i] = factors >> 4;
        vertical[i] = factors & 0x0F;
        if (horizontal[i] < 1 || horizontal[i] > 4 || vertical[i] < 1 || vertical[i] > 4) return false;
        widest = std::max(widest, horizontal[i]);
        tallest = std::max(tallest, vertical[i]);
    }
    qint64 blocks = 0;
    for (int i = 0; i < frame.components; ++i) {
        const qint64 columns = ceilDiv(ceilDiv(qint64(frame.width) * horizontal[i], widest), 8);
        const qint64 rows = ceilDiv(ceilDiv(qint64(frame.height) * vertical[i], tallest), 8);
        blocks += columns * rows;
    }
    // For 1920 x 1080 with Y at 2x2 and Cb, Cr at 1x1, Y gives 240 x 135 = 32400 blocks and each
    // chroma component 120 x 68 = 8160. That is 48720 in all, so 6090 bytes.
    frame.minimumScanBytes = blocks / 8;
    return true;
}

}  // namespace

bool startsLikeJPEG(const QByteArray& bytes) {
    return bytes.startsWith("\xFF\xD8\xFF");
}

JPEGHeaderResult readJPEGHeader(const QByteArray& data, JPEGFrame& frame) {
    if (!startsLikeJPEG(data)) return JPEGHeaderResult::notEmbeddable;
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype size = data.size();
    JPEGFrame read;
    bool sawFrame = false;
    // Offset 2 is just past the start-of-image marker that startsLikeJPEG checked.
    qsizetype at = 2;
    for (;;) {
        if (at + 2 > size) return JPEGHeaderResult::needsMoreBytes;
        if (bytes[at] != 0xFF) return JPEGHeaderResult::notEmbeddable;
        const uchar marker = bytes[at + 1];
        if (marker == 0xFF) {  // a fill byte
            ++at;
            continue;
        }
        at += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no segment
        if (marker == 0xD9) return JPEGHeaderResult::notEmbeddable;          // ends before a scan
        if (at + 2 > size) return JPEGHeaderResult::needsMoreBytes;
        // The length counts its own two bytes, so a segment's content is length - 2 bytes starting
        // at at + 2.
        const int length = (bytes[at] << 8) | bytes[at + 1];
        if (length < 2) return JPEGHeaderResult::notEmbeddable;
        if (at + length > size) return JPEGHeaderResult::needsMoreBytes;
        const uchar* segment = bytes + at + 2;
        const int segmentLength = length - 2;
        if (marker == 0xEE && segmentLength >= 5 && std::memcmp(segment, "Adobe", 5) == 0) read.adobe = true;
        // Lossless, hierarchical and arithmetic-coded frames.
        if (marker >= 0xC3 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return JPEGHeaderResult::notEmbeddable;
        if (marker >= 0xC0 && marker <= 0xC2) {
            if (!readFrameSegment(segment, segmentLength, read)) return JPEGHeaderResult::notEmbeddable;
            sawFrame = true;
        }
        if (marker == 0xDA) {
            if (!sawFrame) return JPEGHeaderResult::notEmbeddable;
            // The header ends after the start-of-scan segment itself. frame is written only here,
            // so any other result leaves the caller's frame as it was.
            read.scanStart = at + length;
            frame = read;
            return JPEGHeaderResult::frame;
        }
        at += length;
    }
}

JPEGHeaderResult readJPEGHeader(QIODevice& device, QByteArray& head, JPEGFrame& frame) {
    head.clear();
    qint64 wanted = kFirstHeaderRead;
    for (;;) {
        // Reads only the bytes still missing, so head grows from 64 KiB to 256 KiB, 1 MiB, 4 MiB
        // and 16 MiB, and is reparsed from the start each time.
        head += device.read(wanted - head.size());
        const JPEGHeaderResult result = readJPEGHeader(head, frame);
        // A read shorter than wanted means the device ended, and 16 MiB is the last size tried.
        if (result != JPEGHeaderResult::needsMoreBytes || head.size() < wanted || wanted >= kHeaderLimit) return result;
        wanted *= 4;
    }
}

bool holdsDeclaredSize(const JPEGFrame& frame, qint64 scanBytes) {
    // The floor of 1 still asks for some scan data when the minimum rounds down to 0.
    return scanBytes >= std::max<qint64>(frame.minimumScanBytes, 1);
}
