#pragma once

#include <QByteArray>
#include <QtGlobal>

class QIODevice;

// What an image stream needs to know about a JPEG, read from its marker segments up to the
// start of its first scan. Internal to the PDF layer; pure functions, any thread.
struct JPEGFrame {
    int width = 0;
    int height = 0;
    int components = 0;
    bool adobe = false;  // an Adobe APP14 segment: CMYK data is stored inverted
    // Where the entropy-coded data of the first scan begins: the header is the bytes before it.
    qint64 scanStart = 0;
    // The fewest bytes of scan data that can code every 8 x 8 block of every component (one
    // bit a block, the shortest Huffman code). Real photos have hundreds of times more.
    qint64 minimumScanBytes = 0;
};

enum class JPEGHeaderResult {
    frame,           // an 8-bit Huffman-coded frame (baseline, extended or progressive) that a
                     // PDF reader decodes as it is
    notEmbeddable,   // a JPEG of another kind (lossless, arithmetic, 12-bit...) or damaged
    needsMoreBytes,  // the bytes end before the first scan starts
};

bool startsLikeJPEG(const QByteArray& bytes);

// Reads the header from `bytes`, the start of a JPEG; frame is filled on JPEGHeaderResult::frame.
JPEGHeaderResult readJPEGHeader(const QByteArray& bytes, JPEGFrame& frame);

// Reads as much of `device` (positioned at the start of a JPEG) as the header needs, growing
// its reads up to a fixed limit; the bytes read are left in head. needsMoreBytes when the
// device ends, or the header passes the limit, before the first scan.
JPEGHeaderResult readJPEGHeader(QIODevice& device, QByteArray& head, JPEGFrame& frame);

// True when the scan data that follows the header (scanBytes: from scanStart to the end of
// the data) is enough to hold the frame's declared size. A header that claims 65535 x 65535
// pixels over a few bytes of data is no picture.
bool holdsDeclaredSize(const JPEGFrame& frame, qint64 scanBytes);
