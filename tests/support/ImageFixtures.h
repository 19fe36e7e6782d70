#pragma once

// Pictures that claim more than they hold, and the image data inside written PDFs.

#include <QByteArray>
#include <QList>
#include <QString>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

namespace ImageFixtures {

// A 41-byte "JPEG": a frame header that claims 65535 x 65535 pixels in three colours (some
// 12 GB decoded, at least 100 MB of scan data) over four bytes of scan data.
inline QByteArray hugeDeclaredJPEG() {
    const QByteArray start("\xFF\xD8", 2);
    const QByteArray frame("\xFF\xC0\x00\x11\x08\xFF\xFF\xFF\xFF\x03\x01\x11\x00\x02\x11\x01\x03\x11\x01", 19);
    const QByteArray scan("\xFF\xDA\x00\x0C\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00", 14);
    const QByteArray data("\x12\x34\x56\x78\xFF\xD9", 6);
    return start + frame + scan + data;
}

// The stored (still encoded) data of the first image of each page of the PDF at path, in page
// order; a page without an image gives an empty entry.
inline QList<QByteArray> pageImageStreams(const QString& path) {
    QPDF qpdf;
    qpdf.setSuppressWarnings(true);
    qpdf.processFile(path.toLocal8Bit().constData());
    QList<QByteArray> streams;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(qpdf).getAllPages()) {
        auto images = page.getImages();
        if (images.empty()) {
            streams.append(QByteArray());
            continue;
        }
        const auto data = images.begin()->second.getRawStreamData();
        streams.append(QByteArray(reinterpret_cast<const char*>(data->getBuffer()), qsizetype(data->getSize())));
    }
    return streams;
}

}  // namespace ImageFixtures
