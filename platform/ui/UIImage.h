#pragma once

#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSizeF>
#include <QString>
#include <memory>

class QSvgRenderer;

// A picture, as a cheap-to-copy value: a bitmap (QImage, implicitly shared), a scalable SVG
// (shared renderer: catalogue pictures and system symbols) or an icon (QIcon). A default-constructed image is
// null, which is what the lookups give for a missing name.
//
// Template images are drawn in their view's tint colour, keeping only their alpha (how symbols
// and tinted catalogue pictures are shown); original images are drawn as they are.
class UIImage {
public:
    enum class RenderingMode { automatic, alwaysOriginal, alwaysTemplate };

    UIImage() = default;
    explicit UIImage(const QImage& image);
    explicit UIImage(const QIcon& icon, const QSizeF& size = {});
    // A scalable picture from SVG data; null when the data is not a readable SVG.
    static UIImage fromSvgData(const QByteArray& svg);

    // The catalogue picture ":/images/<name>.svg" or ".png" (names may contain blanks); null when
    // missing. An SVG whose root element carries data-rendering="template" is a template picture.
    static UIImage imageNamed(const QString& name);
    // A system symbol ("arrow.backward", "trash", ...), drawn from the installed icon theme or
    // from the platform's own symbol set; null when unknown. Symbols render as templates.
    static UIImage systemImageNamed(const QString& name);
    // Reads a bitmap file (PNG, JPEG, ...); null when it cannot be read.
    static UIImage imageWithContentsOfFile(const QString& path);
    // Decodes encoded bitmap data (EXIF orientation applied) and keeps the data itself in
    // encodedData(), so the picture can be stored again as it was, without encoding it anew.
    // Null when the data is no readable picture.
    static UIImage imageWithData(const QByteArray& data);

    bool isNull() const;
    // Natural size in points (a scalable picture's default size).
    QSizeF size() const;

    RenderingMode renderingMode() const { return mode_; }
    UIImage withRenderingMode(RenderingMode mode) const;
    // True when it is drawn in the tint colour.
    bool isTemplate() const;

    // The picture drawn at size (points) for devicePixelRatio; templates are filled with tint.
    QPixmap pixmap(const QSizeF& size, const QColor& tint = QColor(), qreal devicePixelRatio = 1.0) const;
    // The bitmap (scalable pictures are drawn at their natural size).
    QImage toImage() const;
    QIcon icon() const { return icon_; }
    // The bytes the bitmap was decoded from (imageWithData); empty for any other picture.
    QByteArray encodedData() const { return encoded_; }

    bool operator==(const UIImage& other) const;

private:
    QImage image_;
    QByteArray encoded_;
    std::shared_ptr<QSvgRenderer> svg_;
    QIcon icon_;
    QSizeF size_;
    RenderingMode mode_ = RenderingMode::automatic;
};
