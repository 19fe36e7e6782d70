// The first-page thumbnail of a ten-page document as the document store makes it (the checking
// helper reads the file and draws page 1 into the 120 x 240 box, the store encodes it as JPEG at
// quality 100 and writes it), against pdftoppm drawing the same page at the same scale (120
// pixels wide) into a JPEG of the same quality. Whole process against whole process (ours runs
// in a process of this binary, its helper included); both flush: the store's write syncs the
// file, and the pdftoppm round ends with an fsync of its output.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "documents/LocalFileManager.h"
#include "platform/foundation/URL.h"
#include "platform/pdf/PDFFileFacts.h"

namespace {

void writeTenPageDocument(const QString& path) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter(&writer);
    const QString paragraph =
        "The quick brown fox jumps over the lazy dog while the document store lists every file "
        "with a thumbnail of its first page, a date label and a page count. ";
    for (int page = 0; page < 10; ++page) {
        if (page > 0) writer.newPage();
        painter.setFont(QFont("DejaVu Sans", 22, QFont::Bold));
        painter.drawText(QRectF(0, 0, 520, 40), QString("Chapter %1").arg(page + 1));
        painter.setFont(QFont("DejaVu Serif", 10));
        painter.drawText(QRectF(0, 50, 520, 500), Qt::TextWordWrap, paragraph.repeated(12));
        painter.setPen(QPen(Qt::darkBlue, 2));
        for (int i = 0; i < 20; ++i) painter.drawEllipse(QPointF(260, 650), 10 + i * 5, 6 + i * 3);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--thumbnail") == 0) {
        // The store's thumbnail of the document, once, in a process of its own.
        QGuiApplication app(argc, argv);
        const LocalFileManager store;
        const QUrl document = fileURLWithPath(QString::fromLocal8Bit(argv[2]));
        store.generateThumbnail(document);
        return QFile::exists(urlPath(store.thumbnailURL(document))) ? 0 : 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString document = dir.filePath("ten-pages.pdf");
    writeTenPageDocument(document);
    const QString ourThumbnail = urlPath(LocalFileManager().thumbnailURL(fileURLWithPath(document)));
    QDir().mkpath(QFileInfo(ourThumbnail).path());
    const QString reference = dir.filePath("pdftoppm");

    BenchSupport::Comparison thumbnail;
    thumbnail.title = QStringLiteral("first-page thumbnail of a 10-page document");
    thumbnail.processModel = QStringLiteral("whole process vs whole process");
    thumbnail.durability = QStringLiteral("both flush (fsync of the thumbnail)");
    thumbnail.rounds = 15;
    // Nothing is known of the document: the notes of earlier rounds go with the thumbnail.
    thumbnail.ours = {QStringLiteral("ours"),
                      [&] {
                          QFile::remove(ourThumbnail);
                          QFile::remove(PDFFileFacts::notesFileOf(dir.path()));
                      },
                      [&] {
                          return BenchSupport::runSelf({"--thumbnail", document});
                      },
                      {}};
    thumbnail.reference = {
        QStringLiteral("pdftoppm"),
        [&] { QFile::remove(reference + ".jpg"); },
        [&] {
            return BenchSupport::withFlush(
                BenchSupport::runProcess(
                    "pdftoppm", {"-f", "1", "-l", "1", "-scale-to-x", "120", "-scale-to-y", "-1", "-jpeg", "-jpegopt",
                                 "quality=100", "-singlefile", document, reference}),
                [&] { return BenchSupport::fsyncPaths({reference + ".jpg"}); });
        },
        {}};
    const BenchSupport::Result result = BenchSupport::compare(thumbnail);
    BenchSupport::printSummary({result});
    return BenchSupport::exitStatus({result});
}
