#pragma once

#include <QImage>
#include <QString>
#include <QUrl>
#include <memory>

class LocalFileManager;
class PDFDocument;

// Makes one new PDF with a page per picture, in the order given, and writes it into the app
// folder as "PDF <time>.pdf" (or the next free name: nothing is replaced). A JPEG is embedded
// byte for byte and keeps its EXIF orientation; it is read from its file only while the
// document is written, so a run of many photos holds none of them in memory. Any other
// picture is drawn upright with what is transparent made white. Used by one thread at a time,
// any thread.
class ImagePagesPDFWriter {
public:
    enum class Outcome { written, noImages, pageNotMade, writeFailed };

    ImagePagesPDFWriter();
    ~ImagePagesPDFWriter();

    // The picture file at path as the next page, one point per pixel. False, and nothing is
    // counted, when the file holds no readable picture (one whose header promises more pixels
    // than its data can hold included): it is left out like a photo that delivers none. A JPEG
    // file must stay as it is until write() has returned.
    bool appendImageFile(const QString& path);
    // A decoded picture as the next page, at its device pixel ratio r: a page of pixels / r
    // points (a scan at d dpi with r = d / 72 gets the paper's size). A null picture yields no
    // page.
    void appendImage(const QImage& image);

    int imageCount() const { return images_; }
    int pageCount() const;

    // Writes when there is at least one picture and every picture became a page, streaming the
    // document into its file. The file written is in writtenURL(); a failed write leaves nothing
    // behind and a sentence naming the file and the system's reason ("No space left on device")
    // in errorDescription().
    Outcome write(const LocalFileManager& store);
    QUrl writtenURL() const { return written_; }
    QString errorDescription() const { return error_; }

private:
    std::unique_ptr<PDFDocument> document_;
    int images_ = 0;
    QUrl written_;
    QString error_;
};
