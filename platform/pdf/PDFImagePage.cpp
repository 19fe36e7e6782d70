/*
 * Turns an image into a one-page qpdf document whose page shows the image over a media box of its
 * oriented size. A JPEG whose header parses keeps its own bytes with DCTDecode, and the reader's
 * orientation is applied through the page's matrix. Anything else Qt reads is decoded to 8-bit
 * gray or RGB, flattened on white and deflated. pageShowing builds the stream and page for both
 * paths and gives null when qpdf throws.
 */
#include "platform/pdf/PDFImagePage.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPointF>
#include <QTransform>
#include <algorithm>
#include <functional>

#include "platform/pdf/JPEGFileData.h"
#include "platform/pdf/JPEGHeader.h"
#include "platform/pdf/PDFStorage.h"

namespace {

// Where image space (the unit square, first row at the top) lands on a page of the oriented
// image's size, for a stored image of `width` x `height` pixels shown with `transformation`.
QTransform imageMatrix(int width, int height, QImageIOHandler::Transformations transformation, QSizeF& pageSize) {
    const bool turned = transformation.testFlag(QImageIOHandler::TransformationRotate90);
    pageSize = turned ? QSizeF(height, width) : QSizeF(width, height);
    // Maps three corners of the unit square and takes the affine matrix from where they land. For
    // a 400x300 image with no transformation, the corners land at (0,0), (400,0) and (0,300), so
    // the matrix is 400 0 0 300 0 0.
    const auto place = [&](QPointF unit) {
        qreal x = unit.x() * width;
        // Works in pixel coordinates with y counted down from the first row: unit y=1, the first
        // row, lands at 0. The page's upward y is restored on return.
        qreal y = (1 - unit.y()) * height;
        if (transformation.testFlag(QImageIOHandler::TransformationMirror)) x = width - x;
        if (transformation.testFlag(QImageIOHandler::TransformationFlip)) y = height - y;
        if (turned) {
            // A quarter turn: the point at row y moves to column height - y, and its old column
            // becomes its row.
            const qreal turnedX = height - y;
            y = x;
            x = turnedX;
        }
        return QPointF(x, pageSize.height() - y);
    };
    const QPointF origin = place({0, 0});
    const QPointF alongX = place({1, 0}) - origin;
    const QPointF alongY = place({0, 1}) - origin;
    return QTransform(alongX.x(), alongX.y(), alongY.x(), alongY.y(), origin.x(), origin.y());
}

QByteArray number(qreal value) {
    // Fixed notation with four decimals, so no exponent form reaches the content stream.
    return QByteArray::number(value, 'f', 4);
}

std::shared_ptr<PDFStorage> pageShowing(int width, int height, QImageIOHandler::Transformations transformation,
                                        qreal pointsPerPixel,
                                        const std::function<void(QPDFObjectHandle& image)>& fillImage) {
    auto storage = PDFStorage::makeEmpty();
    QPDF& qpdf = *storage->qpdf;
    try {
        QPDFObjectHandle image = qpdf.newStream();
        // The fields set after fillImage (type, subtype, size, 8 bits) replace any it set; it
        // supplies the data, filter and colour space.
        fillImage(image);
        QPDFObjectHandle dict = image.getDict();
        dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
        dict.replaceKey("/Width", QPDFObjectHandle::newInteger(width));
        dict.replaceKey("/Height", QPDFObjectHandle::newInteger(height));
        dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));

        QSizeF pageSize;
        // The matrix is scaled by points per pixel, so a ratio of 0.5 halves both the page and the
        // placement.
        const QTransform m = imageMatrix(width, height, transformation, pageSize) *
                             QTransform::fromScale(pointsPerPixel, pointsPerPixel);
        pageSize *= pointsPerPixel;
        // The content saves the graphics state, concatenates the matrix, paints /Im0 and restores
        // the state.
        const QByteArray content = "q " + number(m.m11()) + ' ' + number(m.m12()) + ' ' + number(m.m21()) + ' ' +
                                   number(m.m22()) + ' ' + number(m.dx()) + ' ' + number(m.dy()) + " cm /Im0 Do Q\n";

        QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
        page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        page.replaceKey("/MediaBox", QPDFObjectHandle::newArray(
                                         QPDFObjectHandle::Rectangle(0, 0, pageSize.width(), pageSize.height())));
        QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
        xobjects.replaceKey("/Im0", image);
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/XObject", xobjects);
        page.replaceKey("/Resources", resources);
        page.replaceKey("/Contents", qpdf.newStream(content.toStdString()));
        // false appends the page at the end of this otherwise empty document.
        qpdf.addPage(qpdf.makeIndirectObject(page), false);
    } catch (const std::exception&) {
        // Any qpdf exception drops the half-built document.
        return nullptr;
    }
    return storage;
}

// A page showing a JPEG stored as it is: setData puts the bytes into the image stream.
std::shared_ptr<PDFStorage> fromJPEG(const JPEGFrame& frame, QImageIOHandler::Transformations transformation,
                                     const std::function<void(QPDFObjectHandle& image)>& setData) {
    return pageShowing(frame.width, frame.height, transformation, 1.0, [&](QPDFObjectHandle& image) {
        setData(image);
        QPDFObjectHandle dict = image.getDict();
        // One component is gray, three are RGB, and any other count is taken as CMYK.
        const char* space = frame.components == 1   ? "/DeviceGray"
                            : frame.components == 3 ? "/DeviceRGB"
                                                    : "/DeviceCMYK";
        dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName(space));
        // With frame.adobe set, the Decode array maps each of the four components from 1 down to
        // 0, inverting it.
        if (frame.components == 4 && frame.adobe)
            dict.replaceKey("/Decode", QPDFObjectHandle::parse("[1 0 1 0 1 0 1 0]"));
    });
}

QPDFObjectHandle dctDecode() {
    return QPDFObjectHandle::newName("/DCTDecode");
}

}  // namespace

// Photos of today's cameras (48 megapixels and more) decode past Qt's default limit of 128 MB;
// the limit is raised once, before any image is read, so such photos become pages.
static void allowPhotoSizedImages() {
    constexpr int photoAllocationLimitMB = 512;
    // max keeps a higher limit that was set earlier.
    QImageReader::setAllocationLimit(std::max(QImageReader::allocationLimit(), photoAllocationLimitMB));
}
Q_COREAPP_STARTUP_FUNCTION(allowPhotoSizedImages)

namespace PDFImagePage {

std::shared_ptr<PDFStorage> fromEncoded(const QByteArray& data) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.canRead()) return nullptr;
    JPEGFrame frame;
    // Only data that starts like a JPEG is parsed as one; everything else is decoded below.
    switch (startsLikeJPEG(data) ? readJPEGHeader(data, frame) : JPEGHeaderResult::notEmbeddable) {
    case JPEGHeaderResult::frame:
        // holdsDeclaredSize gets the bytes from the scan start to the end; when it rejects them,
        // the result is null.
        if (!holdsDeclaredSize(frame, data.size() - frame.scanStart)) return nullptr;
        return fromJPEG(frame, reader.transformation(), [&](QPDFObjectHandle& image) {
            // The whole encoded data becomes the stream, with DCTDecode as its filter.
            image.replaceStreamData(data.toStdString(), dctDecode(), QPDFObjectHandle::newNull());
        });
    case JPEGHeaderResult::needsMoreBytes: return nullptr;  // no scan: no picture
    case JPEGHeaderResult::notEmbeddable: break;
    }
    // Auto-transform applies the orientation to the decoded pixels, so fromPixels needs no
    // transformation of its own.
    reader.setAutoTransform(true);
    return fromPixels(reader.read());
}

std::shared_ptr<PDFStorage> fromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    QByteArray head;
    JPEGFrame frame;
    // Only the header is read here. The stream data comes from JPEGFileData::of, given the file
    // and the header bytes before the scan start.
    if (readJPEGHeader(file, head, frame) == JPEGHeaderResult::frame) {
        if (!holdsDeclaredSize(frame, file.size() - frame.scanStart)) return nullptr;
        // The reader gets only the header bytes read so far, and the orientation is taken from
        // them.
        QBuffer buffer(&head);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        const auto data = JPEGFileData::of(file, head.left(frame.scanStart));
        if (!reader.canRead() || !data) return nullptr;
        return fromJPEG(frame, reader.transformation(), [&](QPDFObjectHandle& image) {
            image.replaceStreamData(data, dctDecode(), QPDFObjectHandle::newNull());
        });
    }
    // Anything else is decoded now, from the whole file.
    if (!file.seek(0)) return nullptr;
    return fromEncoded(file.readAll());
}

std::shared_ptr<PDFStorage> fromPixels(const QImage& image) {
    if (image.isNull()) return nullptr;
    // Gray only without alpha. An image with alpha is painted onto white first, since the stream
    // has no soft mask.
    const bool gray = !image.hasAlphaChannel() && image.isGrayscale();
    QImage flat;
    if (gray) {
        flat = image.convertToFormat(QImage::Format_Grayscale8);
    } else if (image.hasAlphaChannel()) {
        flat = QImage(image.size(), QImage::Format_RGB888);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
    } else {
        flat = image.convertToFormat(QImage::Format_RGB888);
    }
    // Rows are copied without the padding QImage may add to a scan line; for example, a 101-pixel
    // RGB row is 303 bytes, while its scan line is 304.
    const int rowBytes = flat.width() * (gray ? 1 : 3);
    QByteArray samples;
    samples.reserve(qsizetype(rowBytes) * flat.height());
    for (int y = 0; y < flat.height(); ++y)
        samples.append(reinterpret_cast<const char*>(flat.constScanLine(y)), rowBytes);
    // qCompress gives a zlib stream behind a four-byte length: the stream is FlateDecode data.
    const QByteArray deflated = qCompress(samples, 6).mid(4);
    // A picture keeps its size in points at its device pixel ratio, as on screen.
    const qreal pointsPerPixel = image.devicePixelRatio() > 0 ? 1.0 / image.devicePixelRatio() : 1.0;
    // An empty set of flags means no transformation: these pixels are already oriented.
    return pageShowing(flat.width(), flat.height(), {}, pointsPerPixel, [&](QPDFObjectHandle& stream) {
        stream.replaceStreamData(deflated.toStdString(), QPDFObjectHandle::newName("/FlateDecode"),
                                 QPDFObjectHandle::newNull());
        stream.getDict().replaceKey("/ColorSpace", QPDFObjectHandle::newName(gray ? "/DeviceGray" : "/DeviceRGB"));
    });
}

}  // namespace PDFImagePage
