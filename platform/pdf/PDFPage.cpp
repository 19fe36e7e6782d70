/*
 * A PDFPage names one page object by object ID and generation inside a shared PDFStorage and reads
 * its boxes, rotation and annotations through qpdf each time it is asked. qpdf exceptions are
 * recorded on the storage with fail, and the call returns a fallback instead of throwing. Drawing
 * goes through renderer: a page still in its storage is drawn by the storage's renderer at its
 * current index, while a page taken out gets a one-page copy in standalone_, built once and
 * dropped by every edit. renderImage fits the asked box to the crop box and drawnArea cuts smaller
 * areas out of a whole-page picture; thumbnailOfSize and drawWithBox only pick the pixel size.
 * Edits mark the storage changed.
 */
#include "platform/pdf/PDFPage.h"

#include <QPaintDevice>
#include <QPainter>
#include <cmath>
#include <optional>
#include <qpdf/QPDFPageObjectHelper.hh>

#include "platform/pdf/PDFImagePage.h"
#include "platform/pdf/PDFPixelSize.h"
#include "platform/pdf/PDFStorage.h"

namespace {

// A page without a usable media box is taken to be US Letter, as readers do.
const QRectF defaultMediaBox(0, 0, 612, 792);
// drawWithBox draws through a bitmap; beyond 300 dpi (printers) it only costs memory.
constexpr qreal maximumPainterScale = 300.0 / 72.0;

// Coordinates beyond this many points (350 km) are held to it; PDF readers use at most 14,400
// units (times a user unit), and a box this size still gives finite arithmetic everywhere.
constexpr double maximumCoordinate = 1e6;

// Callers check for NaN first, since std::clamp passes NaN through unchanged.
double boundedCoordinate(double value) {
    return std::clamp(value, -maximumCoordinate, maximumCoordinate);
}

// A box with finite coordinates held to +-maximumCoordinate and a positive size, or nothing.
std::optional<QRectF> rectangle(QPDFObjectHandle value) {
    if (!value.isRectangle()) return std::nullopt;
    const auto r = value.getArrayAsRectangle();
    // Rejects infinities and NaN before clamping, so every box returned is finite.
    for (const double coordinate : {r.llx, r.lly, r.urx, r.ury})
        if (!std::isfinite(coordinate)) return std::nullopt;
    // Normalising makes a box written with its corners swapped, such as [612 792 0 0], the same as
    // [0 0 612 792].
    const QRectF rect = QRectF(QPointF(boundedCoordinate(r.llx), boundedCoordinate(r.lly)),
                               QPointF(boundedCoordinate(r.urx), boundedCoordinate(r.ury)))
                            .normalized();
    // A box with no area, such as [0 0 0 792], counts as absent, and the caller falls back to the
    // next box.
    if (!(rect.width() > 0 && rect.height() > 0)) return std::nullopt;
    return rect;
}

// The final return is only reached for a value outside the listed enumerators.
const char* boxKey(PDFDisplayBox box) {
    switch (box) {
    case PDFDisplayBox::mediaBox: return "/MediaBox";
    case PDFDisplayBox::cropBox: return "/CropBox";
    case PDFDisplayBox::bleedBox: return "/BleedBox";
    case PDFDisplayBox::trimBox: return "/TrimBox";
    case PDFDisplayBox::artBox: return "/ArtBox";
    }
    return "/MediaBox";
}

int normalisedRotation(long long degrees) {
    // C++ % keeps the dividend's sign, hence the +360: -90 gives 270, and 450 gives 90.
    return int(((degrees % 360) + 360) % 360);
}

// Where `area` (user space) lies on the rectangle `page` drawn with `rotation`, in points from the
// drawn rectangle's top-left corner.
QRectF placeOnDrawnPage(const QRectF& page, const QRectF& area, int rotation) {
    const qreal left = area.left() - page.left();
    const qreal top = page.bottom() - area.bottom();  // QRectF::bottom() is PDF's upper edge
    const qreal w = area.width();
    const qreal h = area.height();
    // Example: page 0 0 612 792 and area 0 0 100 50 (its lower-left corner) turned 90 degrees give
    // {0, 0, 50, 100}, the top-left corner of the turned page, with width and height swapped.
    switch (rotation) {
    case 90: return {page.height() - top - h, left, h, w};
    case 180: return {page.width() - left - w, page.height() - top - h, w, h};
    case 270: return {top, page.width() - left - w, h, w};
    default: return {left, top, w, h};
    }
}

QSizeF rotatedSize(const QRectF& rect, int rotation) {
    // A quarter turn swaps the sides: Letter at 90 degrees shows 792 by 612.
    return rotation % 180 ? rect.size().transposed() : rect.size();
}

QByteArray pdfNumber(qreal value) {
    // Fixed notation with three decimals never writes an exponent, which a content stream would
    // not read as a number.
    return QByteArray::number(value, 'f', 3);
}

}  // namespace

// Only the IDs are kept, and the object is looked up on each call, so the page still finds itself
// after pages are reordered or removed.
PDFPage::PDFPage(std::shared_ptr<PDFStorage> storage, int objectID, int generation)
    : storage_(std::move(storage)), objectID_(objectID), generation_(generation) {}

PDFPage::~PDFPage() = default;

std::shared_ptr<PDFPage> PDFPage::onlyPageOf(std::shared_ptr<PDFStorage> storage) {
    if (!storage) return nullptr;
    // Image storages hold exactly one page; a null storage from a failed image build gives a null
    // page.
    const QPDFObjGen id = storage->pages().front().getObjGen();
    return std::shared_ptr<PDFPage>(new PDFPage(std::move(storage), id.getObj(), id.getGen()));
}

std::shared_ptr<PDFPage> PDFPage::fromImage(const QImage& image) {
    return onlyPageOf(PDFImagePage::fromPixels(image));
}

std::shared_ptr<PDFPage> PDFPage::fromImageData(const QByteArray& encodedImage) {
    return onlyPageOf(PDFImagePage::fromEncoded(encodedImage));
}

std::shared_ptr<PDFPage> PDFPage::fromImageFile(const QString& path) {
    return onlyPageOf(PDFImagePage::fromFile(path));
}

int PDFPage::indexInStorage() const {
    return storage_->indexOfPage(QPDFObjGen(objectID_, generation_));
}

// A page taken out of its document reports no document, though it still holds the storage.
PDFDocument* PDFPage::document() const {
    return indexInStorage() >= 0 ? storage_->owner : nullptr;
}

// Fallback order: a missing or disjoint requested box gives the crop box, a missing or disjoint
// crop box gives the media box, and a missing media box gives Letter. MediaBox and CropBox go
// through getAttribute because they can be inherited from the page tree; the other boxes are read
// from the page itself.
QRectF PDFPage::boundsForBox(PDFDisplayBox box) const {
    try {
        QPDFPageObjectHelper page(storage_->qpdf->getObject(objectID_, generation_));
        const QRectF media = rectangle(page.getAttribute("/MediaBox", false)).value_or(defaultMediaBox);
        if (box == PDFDisplayBox::mediaBox) return media;
        // Clips a box to the media box; a box wholly outside it counts as absent.
        const auto clipped = [&](std::optional<QRectF> rect) -> std::optional<QRectF> {
            if (!rect || !rect->intersects(media)) return std::nullopt;
            return *rect & media;
        };
        const QRectF crop = clipped(rectangle(page.getAttribute("/CropBox", false))).value_or(media);
        if (box == PDFDisplayBox::cropBox) return crop;
        return clipped(rectangle(page.getObjectHandle().getKey(boxKey(box)))).value_or(crop);
    } catch (const std::exception& error) {
        // The error is kept on the storage and Letter is still returned, so callers always get a
        // usable box.
        storage_->fail(PDFError::from(PDFError::Code::damaged, error));
        return defaultMediaBox;
    }
}

int PDFPage::rotation() const {
    try {
        QPDFPageObjectHelper page(storage_->qpdf->getObject(objectID_, generation_));
        QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
        if (!rotate.isInteger()) return 0;
        const long long degrees = rotate.getIntValue();
        // A /Rotate value that is not a multiple of 90 (say 45) reads as 0, and -90 reads as 270.
        return degrees % 90 == 0 ? normalisedRotation(degrees) : 0;
    } catch (const std::exception& error) {
        storage_->fail(PDFError::from(PDFError::Code::damaged, error));
        return 0;
    }
}

void PDFPage::setRotation(int degrees) {
    // Other angles are ignored without any error.
    if (degrees % 90 != 0) return;
    try {
        // Written on the page itself, so it overrides any value inherited from the page tree.
        storage_->qpdf->getObject(objectID_, generation_)
            .replaceKey("/Rotate", QPDFObjectHandle::newInteger(normalisedRotation(degrees)));
    } catch (const std::exception& error) {
        storage_->fail(PDFError::from(PDFError::Code::editFailed, error));
        return;
    }
    storage_->markChanged();
    // The detached page's one-page copy would still show the old rotation, so it is rebuilt on the
    // next draw.
    standalone_.reset();
}

// Sets index to the page's index in whatever document the returned renderer draws; it is 0 for the
// one-page copy.
PDFRenderer* PDFPage::renderer(int& index) const {
    index = indexInStorage();
    if (index >= 0) return storage_->renderer();
    // A page taken out of its document is drawn from a one-page document of its own.
    if (!standalone_) {
        auto single = PDFStorage::makeEmpty();
        try {
            // Pushes inherited boxes and rotation down onto each page first, so the page taken
            // into a document without its old page tree keeps them.
            storage_->qpdf->pushInheritedAttributesToPage();
            single->qpdf->addPage(storage_->qpdf->getObject(objectID_, generation_), false);
        } catch (const std::exception& error) {
            storage_->fail(PDFError::from(PDFError::Code::drawFailed, error));
            return nullptr;
        }
        single->retainSource(storage_);
        standalone_ = std::move(single);
    }
    index = 0;
    PDFRenderer* drawer = standalone_->renderer();
    // A failure of the copy's renderer is reported on this page's own storage.
    if (!drawer) storage_->fail(standalone_->lastError);
    return drawer;
}

QImage PDFPage::drawn(QImage picture) const {
    if (picture.isNull()) {
        // A picture that came back null is explained by a change to the source file when there is
        // one, otherwise by a drawFailed error naming the page's 1-based number.
        const PDFError changed = storage_->changedSourceError();
        storage_->fail(changed.isFailure()
                           ? changed
                           : PDFError{PDFError::Code::drawFailed,
                                      QStringLiteral("page %1 could not be drawn").arg(indexInStorage() + 1)});
    }
    return picture;
}

QRectF PDFPage::drawnFrame(PDFDisplayBox box) const {
    const QRectF frame = boundsForBox(box);
    const QRectF crop = boundsForBox(PDFDisplayBox::cropBox);
    // A box with no overlap with the crop box is replaced by the crop box, so the picture always
    // shows some of the page.
    return (frame & crop).isEmpty() ? crop : frame;
}

QImage PDFPage::renderImage(const QSize& pixelSize, PDFDisplayBox box) const {
    if (pixelSize.isEmpty()) return {};
    // A file changed under the document is not drawn from.
    if (const PDFError changed = storage_->changedSourceError(); changed.isFailure()) {
        storage_->fail(changed);
        return {};
    }
    int index = -1;
    PDFRenderer* drawer = renderer(index);
    if (!drawer) return {};
    const QRectF crop = boundsForBox(PDFDisplayBox::cropBox);
    const QRectF frame = drawnFrame(box);
    const QRectF area = frame & crop;
    const int turn = rotation();
    // The asked box lies wholly within the crop box, so no white margin is needed.
    if (area == frame) return drawnArea(*drawer, index, crop, area, turn, pixelSize);

    // The box reaches beyond the crop box, the part of the page that shows: the visible part is
    // drawn in its place and the rest stays white paper.
    if (double(pixelSize.width()) * pixelSize.height() > maximumRenderPixels) return {};
    // Example: crop 0 0 600 800 and bleed box -10 -10 610 810 drawn unturned at 620 by 820 pixels:
    // placed is (10, 10, 600, 800), both scales are 1, and the crop fills pixels 10 to 609 across
    // and 10 to 809 down.
    const QRectF placed = placeOnDrawnPage(frame, area, turn);
    const QSizeF shown = rotatedSize(frame, turn);
    const qreal sx = pixelSize.width() / shown.width();
    const qreal sy = pixelSize.height() / shown.height();
    // QRect's bottom-right corner is inclusive, hence the -1 on each side.
    const QRect target(QPoint(qRound(placed.left() * sx), qRound(placed.top() * sy)),
                       QPoint(qRound(placed.right() * sx) - 1, qRound(placed.bottom() * sy) - 1));
    QImage picture(pixelSize, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // The visible part rounds to no pixels, so only white paper shows.
    if (target.isEmpty()) return picture;
    const QImage visible = drawnArea(*drawer, index, crop, area, turn, target.size());
    if (visible.isNull()) return {};
    QPainter(&picture).drawImage(target.topLeft(), visible);
    return picture;
}

QImage PDFPage::drawnArea(PDFRenderer& drawer, int index, const QRectF& crop, const QRectF& area, int turn,
                          const QSize& pixelSize) const {
    // The renderer's picture is taken to be the whole crop box turned by rotation, so an area
    // equal to the crop box is drawn as it is.
    if (area == crop) return drawn(drawer.render(index, pixelSize));

    // Draw the whole visible page at the scale the area asks for, then cut the area out.
    const QRectF placed = placeOnDrawnPage(crop, area, turn);
    const qreal sx = pixelSize.width() / placed.width();
    const qreal sy = pixelSize.height() / placed.height();
    const QSizeF drawnPage = rotatedSize(crop, turn);
    // An area a tiny part of its page would need the whole page drawn beyond any bitmap.
    const QSizeF wholeExact(drawnPage.width() * sx, drawnPage.height() * sy);
    // Written as a negated comparison, so NaN or infinite sizes are refused too.
    if (!(wholeExact.width() * wholeExact.height() <= maximumRenderPixels)) return {};
    const QSize wholeSize = boundedPixelSize(wholeExact);
    const QImage whole = drawn(drawer.render(index, wholeSize));
    if (whole.isNull()) return {};
    const QRect part =
        QRectF(placed.x() * sx, placed.y() * sy, pixelSize.width(), pixelSize.height()).toRect() & whole.rect();
    const QImage cut = whole.copy(part);
    // Rounding, or clipping at the bitmap's edge, can leave the cut a pixel off; it is then scaled
    // to the exact size asked for.
    return cut.size() == pixelSize ? cut : cut.scaled(pixelSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Keeps the page's proportions inside the target and centres it on white: a 200 by 200 thumbnail
// of Letter is drawn at about 155 by 200, some 22 pixels from the left.
QImage PDFPage::thumbnailOfSize(const QSizeF& size, PDFDisplayBox box) const {
    const QSize target = size.toSize();
    if (target.isEmpty()) return {};
    const QSizeF shown = rotatedSize(drawnFrame(box), rotation());
    const qreal scale = std::min(target.width() / shown.width(), target.height() / shown.height());
    // At least one pixel, so a very thin page still draws, and never beyond the target.
    const QSize drawn = boundedPixelSize(shown * scale).expandedTo(QSize(1, 1)).boundedTo(target);
    const QImage page = renderImage(drawn, box);
    if (page.isNull()) return {};
    QImage thumbnail(target, QImage::Format_RGB32);
    thumbnail.fill(Qt::white);
    QPainter painter(&thumbnail);
    painter.drawImage((target.width() - drawn.width()) / 2, (target.height() - drawn.height()) / 2, page);
    return thumbnail;
}

// The scale is the length of the painter's transformed unit axes times the device pixel ratio,
// capped at 300 dpi. Painter scale 2 at ratio 2 draws Letter at 2448 by 3168 pixels, which is then
// painted back into the shown size in points.
void PDFPage::drawWithBox(PDFDisplayBox box, QPainter* painter) const {
    if (!painter || !painter->isActive()) return;
    const QSizeF shown = rotatedSize(drawnFrame(box), rotation());
    const QTransform t = painter->combinedTransform();
    const qreal deviceRatio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    qreal scale = std::min(maximumPainterScale,
                           std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22())) * deviceRatio);
    const qreal pixels = shown.width() * shown.height() * scale * scale;
    // The square root shrinks both sides alike, so the area lands at the pixel limit.
    if (pixels > maximumRenderPixels) scale *= std::sqrt(maximumRenderPixels / pixels);
    const QSize pixelSize(std::max(1, boundedPixelsUp(shown.width() * scale)),
                          std::max(1, boundedPixelsUp(shown.height() * scale)));
    const QImage image = renderImage(pixelSize, box);
    if (!image.isNull()) painter->drawImage(QRectF(QPointF(0, 0), shown), image);
}

QStringList PDFPage::annotationSubtypes() const {
    QStringList subtypes;
    try {
        QPDFPageObjectHelper page(storage_->qpdf->getObject(objectID_, generation_));
        for (auto& annotation : page.getAnnotations()) {
            QPDFObjectHandle subtype = annotation.getObjectHandle().getKey("/Subtype");
            // Names lose their leading slash ("/Ink" becomes "Ink"); a subtype that is not a name
            // is skipped.
            if (subtype.isName()) subtypes << QString::fromStdString(subtype.getName()).mid(1);
        }
    } catch (const std::exception& error) {
        // What was collected before the failure is still returned.
        storage_->fail(PDFError::from(PDFError::Code::damaged, error));
        return subtypes;
    }
    return subtypes;
}

// Adds an /Ink annotation with its own appearance stream, so viewers show it as drawn; points are
// written as page coordinates as given. Returns false, changing nothing, when every stroke is
// empty.
bool PDFPage::addInkAnnotation(const QList<QPolygonF>& strokes, const QColor& color, qreal lineWidth) {
    QPolygonF allPoints;
    // A translucent colour (a highlighter) draws through a graphics state with its opacity.
    const bool translucent = color.alphaF() < 1.0;
    // Stroke colour (RG), line width (w), and round caps and joins (1 J 1 j); RG has no alpha, so
    // opacity comes from the /GS0 state.
    QByteArray drawing = QByteArray(translucent ? "/GS0 gs " : "") + pdfNumber(color.redF()) + ' ' +
                         pdfNumber(color.greenF()) + ' ' + pdfNumber(color.blueF()) + " RG " + pdfNumber(lineWidth) +
                         " w 1 J 1 j\n";
    QPDFObjectHandle inkList = QPDFObjectHandle::newArray();
    for (const QPolygonF& stroke : strokes) {
        if (stroke.isEmpty()) continue;
        QPDFObjectHandle points = QPDFObjectHandle::newArray();
        for (qsizetype i = 0; i < stroke.size(); ++i) {
            const QPointF p = stroke[i];
            points.appendItem(QPDFObjectHandle::newReal(p.x(), 3));
            points.appendItem(QPDFObjectHandle::newReal(p.y(), 3));
            // The first point of a stroke moves there and each later point draws a line to it.
            drawing += pdfNumber(p.x()) + ' ' + pdfNumber(p.y()) + (i == 0 ? " m " : " l ");
            allPoints << p;
        }
        // A single point is drawn as a dot by the round line cap.
        if (stroke.size() == 1) drawing += pdfNumber(stroke[0].x()) + ' ' + pdfNumber(stroke[0].y()) + " l ";
        drawing += "S\n";
        inkList.appendItem(points);
    }
    if (inkList.getArrayNItems() == 0) return false;
    // Half the line width plus one point on each side keeps the strokes inside /BBox and /Rect: a
    // width of 4 gives a margin of 3.
    const qreal margin = lineWidth / 2 + 1;
    QRectF bounds = allPoints.boundingRect();
    bounds.adjust(-margin, -margin, margin, margin);
    try {
        QPDF& qpdf = *storage_->qpdf;
        // QRectF's top is its smaller y, which is the lower-left y in PDF coordinates.
        const auto rect = QPDFObjectHandle::Rectangle(bounds.left(), bounds.top(), bounds.right(), bounds.bottom());
        QPDFObjectHandle appearance = qpdf.newStream(drawing.toStdString());
        QPDFObjectHandle form = appearance.getDict();
        form.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        form.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
        // /BBox equals /Rect and no /Matrix is set, so the appearance maps onto the annotation's
        // rectangle one to one.
        form.replaceKey("/BBox", QPDFObjectHandle::newArray(rect));
        if (translucent) {
            QPDFObjectHandle state = QPDFObjectHandle::newDictionary();
            state.replaceKey("/Type", QPDFObjectHandle::newName("/ExtGState"));
            state.replaceKey("/CA", QPDFObjectHandle::newReal(color.alphaF(), 3));
            QPDFObjectHandle states = QPDFObjectHandle::newDictionary();
            states.replaceKey("/GS0", state);
            QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
            resources.replaceKey("/ExtGState", states);
            form.replaceKey("/Resources", resources);
        }
        QPDFObjectHandle appearances = QPDFObjectHandle::newDictionary();
        appearances.replaceKey("/N", appearance);

        QPDFObjectHandle page = qpdf.getObject(objectID_, generation_);
        QPDFObjectHandle annotation = QPDFObjectHandle::newDictionary();
        annotation.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
        annotation.replaceKey("/Subtype", QPDFObjectHandle::newName("/Ink"));
        annotation.replaceKey("/Rect", QPDFObjectHandle::newArray(rect));
        annotation.replaceKey("/InkList", inkList);
        QPDFObjectHandle rgb = QPDFObjectHandle::newArray();
        for (const qreal component : {color.redF(), color.greenF(), color.blueF()})
            rgb.appendItem(QPDFObjectHandle::newReal(component, 3));
        annotation.replaceKey("/C", rgb);
        // Opacity is set both on the annotation and in the appearance's graphics state.
        if (translucent) annotation.replaceKey("/CA", QPDFObjectHandle::newReal(color.alphaF(), 3));
        QPDFObjectHandle border = QPDFObjectHandle::newDictionary();
        border.replaceKey("/W", QPDFObjectHandle::newReal(lineWidth, 3));
        annotation.replaceKey("/BS", border);
        annotation.replaceKey("/F", QPDFObjectHandle::newInteger(4));  // printed
        annotation.replaceKey("/P", page);
        annotation.replaceKey("/AP", appearances);

        QPDFObjectHandle annots = page.getKey("/Annots");
        // A missing /Annots, or one that is not an array, is replaced by a new array.
        if (!annots.isArray()) {
            annots = QPDFObjectHandle::newArray();
            page.replaceKey("/Annots", annots);
        }
        // Made indirect so the page's array refers to it, while /P points back to the page.
        annots.appendItem(qpdf.makeIndirectObject(annotation));
    } catch (const std::exception& error) {
        storage_->fail(PDFError::from(PDFError::Code::editFailed, error));
        return false;
    }
    storage_->markChanged();
    // The detached page's one-page copy does not have the new annotation, so it is rebuilt on the
    // next draw.
    standalone_.reset();
    return true;
}
