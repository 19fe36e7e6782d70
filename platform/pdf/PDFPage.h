#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QStringList>
#include <memory>

class PDFDocument;
class PDFRenderer;
struct PDFStorage;
class QPainter;

// The page boxes of PDF. A box a page does not define falls back as PDF says: the crop box to the
// media box, the bleed, trim and art boxes to the crop box.
enum class PDFDisplayBox { mediaBox, cropBox, bleedBox, trimBox, artBox };

// One page. A page shares the structure data of the document it came from and keeps it alive,
// also after that document object is gone; its document() is then null. A page belongs to the
// thread of its document (see PDFDocument).
class PDFPage {
public:
    // A page showing the image at one point per device-independent pixel: an image with a device
    // pixel ratio of 2 makes a page half its pixel size in points. Encoded JPEG data is embedded as it is
    // (no re-encoding; its EXIF orientation is applied by the page's drawing matrix); any other
    // image is decoded (EXIF orientation applied), flattened onto white and Flate-compressed.
    // nullptr for a null image, data that is no image, or a JPEG whose declared size is more
    // than its data can hold (a fake header over a few bytes).
    static std::shared_ptr<PDFPage> fromImage(const QImage& image);
    static std::shared_ptr<PDFPage> fromImageData(const QByteArray& encodedImage);
    // The image file at path, as fromImageData. A JPEG file is not held in memory: its bytes are
    // read from the file when a document holding the page is written, so the file must stay as
    // it is until then (a changed or vanished file makes that write fail).
    static std::shared_ptr<PDFPage> fromImageFile(const QString& path);

    PDFPage(const PDFPage&) = delete;
    PDFPage& operator=(const PDFPage&) = delete;
    ~PDFPage();

    // The document this page is a page of, or null: a page made from an image, a page removed
    // from its document, or a page whose document object was destroyed. Not owning.
    PDFDocument* document() const;

    // The box in default user space (points, origin at the lower left as PDF has it), inherited
    // values honoured, clipped to the media box. Rotation is not applied.
    QRectF boundsForBox(PDFDisplayBox box) const;

    // Clockwise display rotation in degrees: 0, 90, 180 or 270.
    int rotation() const;
    // Takes any multiple of 90 (negative ones too) and stores it normalised; other values are
    // ignored.
    void setRotation(int degrees);

    // The box drawn, rotation applied, scaled to fit `size` with its aspect ratio kept, centred on
    // a white image of exactly `size` pixels (one pixel per point). Null when the size is empty or
    // the page cannot be drawn.
    QImage thumbnailOfSize(const QSizeF& size, PDFDisplayBox box) const;

    // The box of the page, rotation applied, stretched to exactly `pixelSize`, on white. Only what
    // lies inside the crop box is drawn, in its place: a media box larger than the crop box shows
    // the visible part where it lies on the page, with white paper around it. A box that does not
    // meet the crop box draws the crop box. Null when the page cannot be drawn (lastError says why).
    QImage renderImage(const QSize& pixelSize, PDFDisplayBox box = PDFDisplayBox::cropBox) const;

    // Draws the box of the page (rotation applied) with its top-left corner at the painter's
    // origin, one unit per point, through a bitmap at the resolution the painter's transform
    // asks for, at most 300 dpi.
    void drawWithBox(PDFDisplayBox box, QPainter* painter) const;

    // The /Subtype names of the page's annotations without the slash ("Link", "Text", "Ink"...).
    QStringList annotationSubtypes() const;

    // Adds an ink annotation with its own appearance stream. Strokes are in default user
    // space; a colour's alpha below 1 makes the ink translucent (a highlighter). False when
    // there is no stroke with at least one point.
    bool addInkAnnotation(const QList<QPolygonF>& strokes, const QColor& color, qreal lineWidth);

private:
    friend class PDFDocument;
    PDFPage(std::shared_ptr<PDFStorage> storage, int objectID, int generation);
    // The first page of a one-page storage made from an image; nullptr for a null storage.
    static std::shared_ptr<PDFPage> onlyPageOf(std::shared_ptr<PDFStorage> storage);

    // The page's index in its storage's page list, or -1.
    int indexInStorage() const;
    // The renderer that can draw this page, and the page's index for it.
    PDFRenderer* renderer(int& index) const;
    // picture as it is; a null one records why in the document's last error.
    QImage drawn(QImage picture) const;
    // The rectangle a box is drawn as: the box, or the crop box when the two do not meet.
    QRectF drawnFrame(PDFDisplayBox box) const;
    // `area` (inside the crop box) drawn with the page rotation `turn` at exactly pixelSize.
    QImage drawnArea(PDFRenderer& drawer, int index, const QRectF& crop, const QRectF& area, int turn,
                     const QSize& pixelSize) const;

    std::shared_ptr<PDFStorage> storage_;
    int objectID_;
    int generation_;
    // A one-page document made for drawing a page that is in no document.
    mutable std::shared_ptr<PDFStorage> standalone_;
};
