#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>
#include <memory>

class LocalFileManager;
class PDFDocument;

// Makes one new PDF with a page per picture, in the order given, and writes it into the app
// folder as "PDF <time>.pdf" (or the next free name: nothing is replaced). A JPEG is embedded
// byte for byte and keeps its EXIF orientation; any other picture is drawn upright with what is
// transparent made white. One point per pixel. Used by one thread at a time, any thread.
class ImagePagesPDFWriter {
public:
    enum class Outcome { written, noImages, pageNotMade, writeFailed };

    ImagePagesPDFWriter();
    ~ImagePagesPDFWriter();

    // Encoded picture data (JPEG, PNG, ...) as the next page.
    void appendImageData(const QByteArray& encodedImage);
    // A decoded picture as the next page.
    void appendImage(const QImage& image);

    int imageCount() const { return images_; }
    int pageCount() const;

    // Writes when there is at least one picture and every picture became a page. The file
    // written is in writtenURL(); a failed write leaves nothing behind and its reason in
    // errorDescription().
    Outcome write(const LocalFileManager& store);
    QUrl writtenURL() const { return written_; }
    QString errorDescription() const { return error_; }

private:
    std::unique_ptr<PDFDocument> document_;
    int images_ = 0;
    QUrl written_;
    QString error_;
};
