#pragma once

// Small PDFs and images made on the spot for the PDF layer's tests: text pages drawn by
// QPdfWriter, structure edits and encryption done with qpdf directly, text read back by QtPdf.

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QStringList>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>

#include <functional>

namespace PDFFixtures {

// One US Letter page per text, the text drawn large near the top left.
inline QByteArray textPDF(const QStringList& pageTexts) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    for (qsizetype i = 0; i < pageTexts.size(); ++i) {
        if (i > 0) writer.newPage();
        painter.setFont(QFont("DejaVu Sans", 40));
        painter.drawText(QRectF(40, 40, 530, 700), Qt::AlignLeft | Qt::AlignTop, pageTexts[i]);
    }
    painter.end();
    return bytes;
}

inline QByteArray written(QPDF& qpdf, const std::function<void(QPDFWriter&)>& configure = {}) {
    QPDFWriter writer(qpdf);
    writer.setOutputMemory();
    if (configure) configure(writer);
    writer.write();
    const auto buffer = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()), qsizetype(buffer->getSize()));
}

// Parses `bytes` with qpdf, lets `edit` change the structure and writes the result.
inline QByteArray edited(const QByteArray& bytes, const std::function<void(QPDF&)>& edit,
                         const std::function<void(QPDFWriter&)>& configure = {}) {
    QPDF qpdf;
    qpdf.setSuppressWarnings(true);
    qpdf.processMemoryFile("fixture", bytes.constData(), size_t(bytes.size()));
    edit(qpdf);
    return written(qpdf, configure);
}

// A hand-written PDF; the objects are numbered from 1 in order, the page tree is object 2.
inline QByteArray rawPDF(const QList<QByteArray>& objects) {
    QByteArray pdf = "%PDF-1.7\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets) pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

inline QByteArray streamObject(const QByteArray& content) {
    return "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream";
}

// The text QtPdf extracts from every page, whitespace simplified.
inline QStringList pageTexts(const QByteArray& bytes, const QString& password = {}) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    if (!password.isEmpty()) document.setPassword(password);
    document.load(&buffer);
    QStringList texts;
    for (int i = 0; i < document.pageCount(); ++i) texts << document.getAllText(i).text().simplified();
    return texts;
}

// A picture in four solid quadrants: red, green / blue, yellow.
inline QImage quadrants(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, Qt::red);
    painter.fillRect(width / 2, 0, width - width / 2, height / 2, Qt::green);
    painter.fillRect(0, height / 2, width / 2, height - height / 2, Qt::blue);
    painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, Qt::yellow);
    return image;
}

inline QByteArray encoded(const QImage& image, const char* format, int quality = 95) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// The JPEG with an EXIF segment carrying `orientation` (1...8) right after its start marker.
inline QByteArray withExifOrientation(const QByteArray& jpeg, int orientation) {
    QByteArray exif(
        "\xFF\xE1\x00\x22"
        "Exif\x00\x00"
        "II\x2A\x00\x08\x00\x00\x00"
        "\x01\x00"
        "\x12\x01\x03\x00\x01\x00\x00\x00\x00\x00\x00\x00"
        "\x00\x00\x00\x00",
        36);
    exif[28] = char(orientation);
    return jpeg.left(2) + exif + jpeg.mid(2);
}

inline bool sameColour(QRgb a, QRgb b, int tolerance = 60) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

inline bool isBlank(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200) return false;
    return true;
}

}  // namespace PDFFixtures
